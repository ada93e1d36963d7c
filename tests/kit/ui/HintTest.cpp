// Hints built in code: lessons that would meet come one after another in the order they wait for
// each other, a followed one is written to its saved value at once and never shown again, and a
// content loop of waiting hints is reported and broken instead of hiding both.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "kit/KitFixture.h"
#include "kit/modules/savevalue/SaveValues.h"
#include "kit/ui/Hint.h"

namespace {

// A hint whose moment is set by the test.
struct TestHint : kit::Hint {
    bool want = true;
    void UpdateWanted() override { SetWanted(want); }
};

struct HintTest : KitFixture {
    // Data assets outlive scene objects, as the asset store makes them.
    kit::SaveValueBool first, second;
    engine::LogCapture log;

    HintTest() {
        first.itemID = "HintFirst";
        second.itemID = "HintSecond";
        first.Setup();
        second.Setup();
    }
    /// A hint on its own object with its view below it.
    TestHint* Make(const std::string& name, kit::SaveValueBool* value) {
        engine.BeginBuild();
        engine::GameObject* g = engine.CreateObject(name);
        auto* hint = g->AddComponent<TestHint>();
        hint->toTeach = value;
        hint->view = engine.CreateObject(name + " View", &g->transform());
        engine.EndBuild();
        return hint;
    }
    static bool Visible(const kit::Hint* h) { return h->view->ActiveInHierarchy(); }
};

TEST_F(HintTest, LessonsComeOneAfterAnotherAndAFollowedOneIsSavedAtOnce) {
    TestHint* a = Make("A", &first);
    TestHint* b = Make("B", &second);
    b->waitFor = {a};
    Frame();
    EXPECT_TRUE(Visible(a));
    EXPECT_FALSE(Visible(b)) << "waits while the earlier lesson shows";

    a->want = false;
    Frame();
    EXPECT_FALSE(Visible(a));
    EXPECT_TRUE(Visible(b)) << "an earlier lesson that is not wanted holds nothing up";

    // Followed while hidden still counts, and it reaches the save file without a module save.
    a->Follow();
    EXPECT_FALSE(first.CurrentValue());
    EXPECT_FALSE(save->GetBool("SaveItemKeyBoolHintFirst", true));
    EXPECT_FALSE(save->HasPendingWrites());
    a->want = true;
    Frame();
    EXPECT_FALSE(Visible(a)) << "never again";
    EXPECT_TRUE(Visible(b));
    EXPECT_TRUE(b->IsShowing());

    b->Follow();
    EXPECT_FALSE(Visible(b)) << "hidden at once";
    EXPECT_EQ(b->ShowingSeconds(), 0.0f);
}

TEST_F(HintTest, AHintWithoutASavedValueTeachesUntilFollowedInThisRun) {
    TestHint* h = Make("Plain", nullptr);
    Frame();
    Frame();
    EXPECT_TRUE(Visible(h));
    EXPECT_NEAR(h->ShowingSeconds(), 2.0f / 60.0f, 1e-4f);
    h->Follow();
    Frame();
    EXPECT_FALSE(Visible(h));
    EXPECT_FALSE(h->IsToTeach());
}

TEST_F(HintTest, AWaitingLoopIsNamedAndBrokenSoOneOfItShows) {
    TestHint* a = Make("A", &first);
    TestHint* b = Make("B", &second);
    a->waitFor = {b};
    b->waitFor = {a};
    Frame();
    EXPECT_NE(Visible(a), Visible(b)) << "exactly one shows, the other waits for it";
    EXPECT_EQ(log.Count("waitFor leads back to itself"), 1);
    EXPECT_TRUE(log.Contains("'A'") || log.Contains("'B'"));
}

}  // namespace
