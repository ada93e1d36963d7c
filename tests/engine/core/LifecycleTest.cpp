/*
 * Checks when the engine calls each component hook and in what order. Probes append "name:hook" to
 * one journal, the tests drive the engine by builds, frames, activation and destruction, and the
 * journal is then compared with the expected sequence. Many tests clear the journal after a first
 * frame, so that create, enable and start do not mix with the hooks under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Records every hook it receives as "name:hook" into a shared journal.
class Probe : public Component {
public:
    Probe(std::vector<std::string>* journal, std::string name, int order = 0)
        : _journal(journal), _name(std::move(name)), _order(order) {}
    int ExecutionOrder() const override { return _order; }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnFixedUpdate() override { Note("fixed"); }
    void OnUpdate() override {
        Note("update");
        // Runs after the note, so whatever the callback triggers stands behind this component's
        // own update in the journal.
        if (onUpdate) onUpdate();
    }
    void OnLateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnFocusChanged(bool focus) override { Note(focus ? "focus" : "blur"); }
    void OnQuit() override { Note("quit"); }

    // Lets a test act from inside the update hook. Left empty, it is skipped.
    std::function<void()> onUpdate;

private:
    void Note(const char* hook) { _journal->push_back(_name + ":" + hook); }
    // Not owned, and written to as late as the destroy hook, so the vector must outlive the engine
    // that holds the probe.
    std::vector<std::string>* _journal;
    std::string _name;
    int _order;
};

// Removes itself with its children when another instance already exists.
class Singleton : public Component {
public:
    // Shared by the whole process and not by one engine, so a test that uses it sets it to null
    // before and after.
    static inline Singleton* instance = nullptr;
    // Low enough to come before the priority 0 probes of the same build. A duplicate can therefore
    // remove its subtree before any hook of its children has run.
    int ExecutionOrder() const override { return -1100; }
    void OnCreate() override {
        if (instance && instance != this) {
            // Destroys the object this component sits on, so the method must return right after it
            // and leave the registered instance alone.
            engine().DestroyImmediate(&gameObject());
            return;
        }
        instance = this;
    }
    void OnDestroy() override {
        // The comparison matters for a duplicate: its removal must not clear the pointer to the
        // first instance.
        if (instance == this) instance = nullptr;
    }
};

// Keeps the entries that end in the hook name, in journal order: "a0:start" passes for "start".
// The size check comes first so that the subtraction cannot wrap on a shorter entry.
std::vector<std::string> Only(const std::vector<std::string>& j, const std::string& hook) {
    std::vector<std::string> out;
    for (auto& s : j)
        if (s.size() > hook.size() && s.compare(s.size() - hook.size(), hook.size(), hook) == 0)
            out.push_back(s);
    return out;
}

struct LifecycleTest : ::testing::Test {
    std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    // Fixed steps only where a test asks for them, so journals show the per-frame hooks alone.
    void SetUp() override { engine.time().SetFixedDeltaTime(1000.0f); }
    void Frame() { engine.Step(1.0f / 60.0f); }
};

TEST_F(LifecycleTest, BuildRunsHooksInPriorityThenHierarchyOrder) {
    engine.BeginBuild();
    GameObject* a = engine.CreateObject("A");
    a->AddComponent<Probe>(&journal, "a0", 0);
    a->AddComponent<Probe>(&journal, "a-100", -100);
    GameObject* child = engine.CreateObject("Child", &a->transform());
    child->AddComponent<Probe>(&journal, "child0", 0);
    GameObject* b = engine.CreateObject("B");
    b->AddComponent<Probe>(&journal, "b-1100", -1100);
    b->AddComponent<Probe>(&journal, "b0", 0);
    EXPECT_TRUE(journal.empty()) << "hooks must wait for the end of the build";
    engine.EndBuild();

    // Each component gets its create and enable as a pair before the next one's turn. Priorities
    // -1100 and -100 go first across all objects, then the zeros follow the hierarchy: A, its
    // child, then B. That needs the complete set, which is why hooks wait for EndBuild.
    const std::vector<std::string> created = {
        "b-1100:create", "b-1100:enable", "a-100:create",  "a-100:enable", "a0:create",
        "a0:enable",     "child0:create", "child0:enable", "b0:create",    "b0:enable"};
    EXPECT_EQ(journal, created);

    journal.clear();
    Frame();
    EXPECT_EQ(Only(journal, "start"), (std::vector<std::string>{"b-1100:start", "a-100:start", "a0:start",
                                                                "child0:start", "b0:start"}));
    EXPECT_EQ(Only(journal, "update"), (std::vector<std::string>{"b-1100:update", "a-100:update", "a0:update",
                                                                 "child0:update", "b0:update"}));
    // Every start comes before any per-frame hook.
    size_t lastStart = 0, firstUpdate = journal.size();
    // Finds the position of the last start and of the first update; the first must be the smaller.
    for (size_t i = 0; i < journal.size(); ++i) {
        if (journal[i].ends_with(":start")) lastStart = i;
        if (journal[i].ends_with(":update") && i < firstUpdate) firstUpdate = i;
    }
    EXPECT_LT(lastStart, firstUpdate);
}

TEST_F(LifecycleTest, FrameOrderAndFixedSteps) {
    GameObject* g = engine.CreateObject("G");
    g->AddComponent<Probe>(&journal, "p");
    // Outside a build AddComponent runs create and enable straight away; this drops those two
    // entries.
    journal.clear();
    engine.time().SetFixedDeltaTime(0.02f);
    engine.Step(0.05f);  // two fixed steps, remainder 0.01 carried
    EXPECT_EQ(journal, (std::vector<std::string>{"p:start", "p:fixed", "p:fixed", "p:update", "p:late"}));
    journal.clear();
    engine.Step(0.01f);  // carried 0.01 + 0.01 makes a third step
    EXPECT_EQ(journal, (std::vector<std::string>{"p:fixed", "p:update", "p:late"}));
}

TEST_F(LifecycleTest, RuntimeCreationIsImmediateAndStartsBeforeNextFrame) {
    GameObject* spawner = engine.CreateObject("Spawner");
    auto* p = spawner->AddComponent<Probe>(&journal, "spawner");
    Frame();
    journal.clear();
    Probe* spawned = nullptr;
    p->onUpdate = [&] {
        // Spawns once only, since the callback runs again in the second frame.
        if (spawned) return;
        GameObject* g = engine.CreateObject("New");
        spawned = g->AddComponent<Probe>(&journal, "new");
    };
    Frame();
    // Created and enabled inside the spawner's update; no update for it in this frame.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"spawner:update", "new:create", "new:enable", "spawner:late"}));
    journal.clear();
    Frame();
    // The start of the new object comes ahead of the spawner's update, while in the per-frame
    // hooks it takes its place behind the spawner, which has the same priority and was created
    // earlier.
    EXPECT_EQ(journal, (std::vector<std::string>{"new:start", "spawner:update", "new:update", "spawner:late",
                                                 "new:late"}));
}

TEST_F(LifecycleTest, InactiveObjectsAreCreatedButNotEnabled) {
    engine.BeginBuild();
    GameObject* parent = engine.CreateObject("Parent");
    parent->SetActive(false);
    GameObject* child = engine.CreateObject("Child", &parent->transform());
    child->AddComponent<Probe>(&journal, "c");
    engine.EndBuild();
    EXPECT_EQ(journal, (std::vector<std::string>{"c:create"}));
    // The child's own flag stays set. It is inactive only through its parent, so switching the
    // parent on is enough to enable it.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"c:create"})) << "no start or update while inactive";

    journal.clear();
    parent->SetActive(true);
    // Enable arrives inside SetActive itself, while start still waits for the next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"c:enable"}));
    Frame();
    EXPECT_EQ(Only(journal, "start"), (std::vector<std::string>{"c:start"}));
}

TEST_F(LifecycleTest, DeactivateDisablesAtOnceAndReactivateEnablesWithoutSecondStart) {
    GameObject* g = engine.CreateObject("G");
    GameObject* child = engine.CreateObject("Child", &g->transform());
    child->AddComponent<Probe>(&journal, "c");
    Frame();
    journal.clear();

    g->SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:disable"}));
    Frame();
    // The frame adds nothing to the one disable entry.
    EXPECT_EQ(journal.size(), 1u);
    g->SetActive(true);
    Frame();
    // No "c:start" here: the component had its start in the first frame, and that is not repeated.
    EXPECT_EQ(journal, (std::vector<std::string>{"c:disable", "c:enable", "c:update", "c:late"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* a = engine.CreateObject("A");
    auto* pa = a->AddComponent<Probe>(&journal, "a");
    GameObject* b = engine.CreateObject("B");
    b->AddComponent<Probe>(&journal, "b");
    Frame();
    journal.clear();
    // A Ref turns false once the object is gone, where a raw pointer captured by the callback
    // would give no sign of it.
    Ref<GameObject> bRef(b);
    pa->onUpdate = [&] {
        if (bRef) engine.Destroy(bRef.Get());
    };
    Frame();
    // b still runs this frame, then goes at the end.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:update", "b:update", "a:late", "b:late", "b:disable",
                                                 "b:destroy"}));
    EXPECT_FALSE(bRef);
    EXPECT_EQ(engine.Find("B"), nullptr);
}

TEST_F(LifecycleTest, DestroyImmediateDuringUpdateSkipsTheRestOfTheFrame) {
    GameObject* a = engine.CreateObject("A");
    auto* pa = a->AddComponent<Probe>(&journal, "a");
    GameObject* b = engine.CreateObject("B");
    b->AddComponent<Probe>(&journal, "b");
    Frame();
    journal.clear();
    pa->onUpdate = [&] {
        // Looks the object up by name on each update; once it is gone Find returns null and the
        // callback does nothing.
        if (GameObject* g = engine.Find("B")) engine.DestroyImmediate(g);
    };
    Frame();
    // B was due for its update later in this same pass. It gets disable and destroy inside A's
    // update instead, and neither its update nor its late update follows.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:update", "b:disable", "b:destroy", "a:late"}));
}

TEST_F(LifecycleTest, ObjectCreatedInStartGetsItsOwnStartBeforeTheFrame) {
    class Maker : public Component {
    public:
        std::vector<std::string>* j;
        void OnStart() override {
            GameObject* g = engine().CreateObject("Made");
            g->AddComponent<Probe>(j, "made");
        }
    };
    GameObject* g = engine.CreateObject("M");
    // Setting the journal after AddComponent is early enough because only OnStart uses it, and
    // start waits for the frame.
    g->AddComponent<Maker>()->j = &journal;
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"made:create", "made:enable", "made:start", "made:update",
                                                 "made:late"}));
}

TEST_F(LifecycleTest, DuplicateSingletonRemovesItselfBeforeItsChildrenAreSetUp) {
    Singleton::instance = nullptr;
    engine.BeginBuild();
    GameObject* first = engine.CreateObject("Manager");
    first->AddComponent<Singleton>();
    engine.CreateObject("Module", &first->transform())->AddComponent<Probe>(&journal, "first-module");
    engine.EndBuild();
    engine.DontDestroyOnLoad(first);
    Frame();
    journal.clear();

    engine.BeginBuild();
    // Same name as the first on purpose: the duplicate is told apart by the static pointer, not by
    // name.
    GameObject* second = engine.CreateObject("Manager");
    second->AddComponent<Singleton>();
    engine.CreateObject("Module", &second->transform())->AddComponent<Probe>(&journal, "second-module");
    engine.CreateObject("Other")->AddComponent<Probe>(&journal, "other");
    engine.EndBuild();
    Frame();

    // Not even a destroy entry may appear, as the second module was removed before it received its
    // create.
    for (auto& line : journal) EXPECT_EQ(line.find("second-module"), std::string::npos) << line;
    EXPECT_NE(std::find(journal.begin(), journal.end(), "other:create"), journal.end());
    EXPECT_EQ(engine.FindObjectsOfType<Singleton>().size(), 1u);
    EXPECT_EQ(&Singleton::instance->gameObject(), first);
    Singleton::instance = nullptr;
}

TEST_F(LifecycleTest, ComponentEnableFlagAndNotifications) {
    GameObject* g = engine.CreateObject("G");
    auto* p = g->AddComponent<Probe>(&journal, "p");
    Frame();
    journal.clear();
    p->SetEnabled(false);
    // Sent while the probe is off and before the lambda below is added, so neither records it. The
    // journal therefore holds a single blur for two notifications.
    engine.NotifyFocusChanged(false);  // disabled components hear nothing
    p->SetEnabled(true);
    bool heard = false;
    EventHandle h = engine.FocusChanged.Add([&](bool f) { heard = !f; });
    engine.NotifyFocusChanged(false);
    engine.NotifyQuit();
    EXPECT_EQ(journal, (std::vector<std::string>{"p:disable", "p:enable", "p:blur", "p:quit"}));
    EXPECT_TRUE(heard);
    // The lambda refers to a local of this test, while the engine lives on in the fixture until
    // after the body ends.
    engine.FocusChanged.Remove(h);
}

TEST_F(LifecycleTest, EngineTeardownRunsDestroyHooks) {
    {
        // The inner scope destroys the engine before the expectation is read, and teardown gives
        // disable before destroy, as an ordinary removal does.
        Engine local;
        local.CreateObject("G")->AddComponent<Probe>(&journal, "p");
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"p:create", "p:enable", "p:disable", "p:destroy"}));
}

}  // namespace
