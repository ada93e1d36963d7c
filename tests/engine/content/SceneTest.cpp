/*
 * Drives whole scenes through the loader and the frame loop: prefab copies, overrides in scene
 * entries, replacing one scene with another, asynchronous loads, builds spread over many Step
 * calls, and a content check that runs no hooks. The components used here write lines into a
 * shared journal, and most order checks compare that journal, so it is cleared where only later
 * events should count. Scenes are put in place either at once by LoadScene or during later calls
 * of Step after LoadSceneAsync.
 */
#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "ContentFixture.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/SceneLoadOperation.h"
#include "engine/core/Scene.h"

using namespace engine;
using namespace contenttest;

namespace {

// A prefab whose inside refers to itself: the copy's references must point into the copy.
const char* kTurret =
    R"({"name": "Turret", "components": [{"type": "Probe", "id": "base", "peer": "Turret/Gun#Probe"},
  {"type": "Mover", "target": "Turret/Gun", "other": "Turret#Mover", "onHit": [{"target": "Turret#Mover", "method": "Ping"}]}],
  "children": [{"name": "Gun", "transform": {"localPosition": [0, 1, 0]}, "components": [{"type": "Probe", "id": "gun", "peer": "Turret#Probe"}]}]})";

class SceneTest : public ContentTest {
protected:
    // Menu gets build index 0 and Game gets 1, from their order in the list. Both scenes have the
    // same shape, and the scene's name goes into the probe ids so that the journal tells whose
    // object ran.
    void WriteScenes() {
        Write("build.json", R"({"scenes": ["Menu", "Game"]})");
        // Each scene carries its own root manager with a module below it, so either can start alone.
        const char* scene = R"({"name": "%s", "objects": [
            {"name": "Root", "components": [{"type": "Manager"}],
             "children": [{"name": "Module", "components": [{"type": "Probe", "id": "%s-module"}]}]},
            {"name": "Level", "components": [{"type": "Probe", "id": "%s-level"}]}]})";
        for (const char* name : {"Menu", "Game"}) {
            char buf[1024];
            // The text has three "%s", hence the name three times. It is a format string, so a
            // literal percent sign in it would have to be doubled, and text beyond 1023 characters
            // would be cut off and leave broken JSON.
            std::snprintf(buf, sizeof buf, scene, name, name, name);
            Write(std::string("scenes/") + name + ".json", buf);
        }
    }
};

TEST_F(SceneTest, PrefabCopiesReferToThemselvesAndRunHooksOnTheWholeTree) {
    Write("prefabs/Turret.json", kTurret);
    Prefab* prefab = assets->LoadPrefab("Turret");
    ASSERT_NE(prefab, nullptr);
    GameObject* parent = engine->CreateObject("Parent");
    parent->transform().SetPosition({10, 0, 0});
    // The position is given in world space: the parent stands at x = 10, yet the copy must report
    // x = 1.
    GameObject* a = prefab->Instantiate({1, 2, 0}, FromEuler({0, 0, 90}), &parent->transform());
    // Factory() returns a callable and the second pair of parentheses runs it, giving a copy
    // without a parent.
    GameObject* b = prefab->Factory()();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Problems(), "");
    EXPECT_NE(a, b);
    EXPECT_EQ(a->transform().Parent(), &parent->transform());
    Vector3 p = a->transform().Position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    // The child keeps its local offset, turned with the root: (0, 1) rotated 90 degrees about z.
    Vector3 gun = a->transform().GetChild(0)->Position();
    // The root is at (1, 2); the offset (0, 1) turned by 90 degrees becomes (-1, 0), so the child
    // ends at (0, 2).
    EXPECT_NEAR(gun.x, 0, 1e-4);
    EXPECT_NEAR(gun.y, 2, 1e-4);
    EXPECT_EQ(b->transform().Parent(), nullptr);

    // The same checks run on both copies, since a reference leading back to the prefab or into the
    // other copy would show up as a wrong pointer. The event has to ping the copy's own Mover as
    // well.
    for (GameObject* copy : {a, b}) {
        auto* m = copy->GetComponent<Mover>();
        GameObject* gunObject = &copy->transform().GetChild(0)->gameObject();
        EXPECT_EQ(m->target, gunObject);
        EXPECT_EQ(m->other, m);
        EXPECT_EQ(copy->GetComponent<Probe>()->peer, gunObject->GetComponent<Probe>());
        m->onHit.Invoke();
        EXPECT_EQ(m->pings, 1);
    }
    // Hooks ran once the copy was whole: each creation already saw its peer.
    EXPECT_EQ(journal, (std::vector<std::string>{"base:create(peer=gun)", "gun:create(peer=base)",
                                                 "base:create(peer=gun)", "gun:create(peer=base)"}));
}

TEST_F(SceneTest, SceneEntriesMayBePrefabCopiesWithOverrides) {
    Write("prefabs/Turret.json", kTurret);
    Write("scenes/Yard.json", R"({"name": "Yard", "objects": [
        {"prefab": "Turret", "name": "Left", "transform": {"localPosition": [-3, 0, 0]}},
        {"prefab": "Turret", "name": "Right", "children": [{"name": "Flag"}]},
        {"name": "Watcher", "components": [{"type": "Mover", "target": "Right/Gun", "other": "Left#Mover"}]}]})");
    ASSERT_NE(scenes->LoadScene("Yard"), nullptr);
    EXPECT_EQ(Problems(), "");
    GameObject* left = engine->Find("Left");
    GameObject* right = engine->Find("Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->transform().LocalPosition(), Vector3(-3, 0, 0));
    // The prefab's Gun plus the Flag that the scene entry adds.
    EXPECT_EQ(right->transform().ChildCount(), 2u);
    // The prefab wrote this reference as "Turret/Gun", and it still reaches the copy's own Gun
    // although the copy is now called "Left".
    EXPECT_EQ(left->GetComponent<Mover>()->target, &left->transform().GetChild(0)->gameObject());
    auto* watcher = engine->Find("Watcher")->GetComponent<Mover>();
    // From outside, a copy is addressed by the name its scene entry gave it, so "Right/Gun" leads
    // into the second copy.
    EXPECT_EQ(watcher->target, &right->transform().GetChild(0)->gameObject());
    EXPECT_EQ(watcher->other, left->GetComponent<Mover>());
}

TEST_F(SceneTest, PrefabCopiesOverrideTheirOwnComponentsAndNamedChildren) {
    Write("prefabs/Turret.json", kTurret);
    Write("scenes/Yard.json", R"({"name": "Yard", "objects": [
        {"prefab": "Turret", "name": "Tuned",
         "components": [{"type": "Mover", "count": 7, "label": "tuned"}, {"type": "Mover", "count": 9}],
         "children": [{"name": "Gun", "transform": {"localPosition": [0, 2, 0]},
                       "components": [{"type": "Probe", "id": "big-gun"}]},
                      {"name": "Gun"}]},
        {"prefab": "Turret", "name": "Plain"}]})");
    ASSERT_NE(scenes->LoadScene("Yard"), nullptr);
    EXPECT_EQ(Problems(), "");
    GameObject* tuned = engine->Find("Tuned");
    ASSERT_NE(tuned, nullptr);
    // Entries are matched to the prefab's components by type, and a match is used up: the first
    // Mover entry changes the existing one, the second finds none left and is appended after it.
    auto movers = tuned->GetComponents<Mover>();
    ASSERT_EQ(movers.size(), 2u) << "the first entry changes the prefab's Mover, the second adds one";
    EXPECT_EQ(movers[0]->count, 7);
    EXPECT_EQ(movers[0]->label, "tuned");
    EXPECT_EQ(movers[0]->target, &tuned->transform().GetChild(0)->gameObject())
        << "unset fields keep the prefab's";
    EXPECT_EQ(movers[1]->count, 9);
    ASSERT_EQ(tuned->transform().ChildCount(), 2u)
        << "the named child is changed; a second entry of that name adds";
    GameObject* gun = &tuned->transform().GetChild(0)->gameObject();
    EXPECT_EQ(gun->transform().LocalPosition(), Vector3(0, 2, 0));
    // The entry for Gun names a Probe, which the prefab's Gun already has, so that one is changed
    // and no second one appears.
    ASSERT_EQ(gun->GetComponents<Probe>().size(), 1u);
    EXPECT_EQ(gun->GetComponent<Probe>()->id, "big-gun");
    EXPECT_EQ(gun->GetComponent<Probe>()->peer, tuned->GetComponent<Probe>())
        << "the prefab's reference stays";
    // Other copies keep the prefab's values.
    GameObject* plain = engine->Find("Plain");
    // The overrides belong to the Tuned copy alone; a copy made later from the same prefab must
    // still show the original values.
    EXPECT_EQ(plain->GetComponent<Mover>()->count, 0);
    EXPECT_EQ(plain->transform().GetChild(0)->gameObject().GetComponent<Probe>()->id, "gun");
}

TEST_F(SceneTest, SingleLoadsReplaceScenesKeepSurvivorsAndDropTheSecondManager) {
    WriteScenes();
    ASSERT_TRUE(scenes->LoadBuildList());
    EXPECT_EQ(scenes->SceneCountInBuild(), 2);
    EXPECT_EQ(scenes->BuildIndexOf("Game"), 1);
    std::vector<std::string> loaded;
    // Records the build index next to the name, so the final check covers the order of the
    // notifications and the index the scene already carries when they arrive.
    scenes->SceneLoaded.Add(
        [&](Scene& s) { loaded.push_back(s.Name() + "@" + std::to_string(s.BuildIndex())); });

    ASSERT_NE(scenes->LoadScene("Menu"), nullptr);
    // Priority order: the manager (-1100) before the modules below it and the rest of the scene.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"manager:create", "Menu-module:create", "Menu-level:create"}));
    // Kept to prove after the next load that the surviving manager is the same object and not an
    // equal one. The journal is emptied so that the next comparison holds events of the second
    // load alone.
    Manager* first = Manager::instance;
    journal.clear();

    ASSERT_NE(scenes->LoadScene(1), nullptr);
    // The old scene's objects went first; the survivor stayed; the newcomer removed itself with its
    // module before either was set up.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Menu-level:destroy", "manager:duplicate", "Game-level:create"}));
    EXPECT_EQ(Manager::instance, first);
    EXPECT_EQ(engine->ActiveScene().Name(), "Game");
    EXPECT_EQ(engine->ActiveScene().BuildIndex(), 1);
    EXPECT_EQ(engine->Scenes().size(), 1u);
    engine->Step(1.0f / 60);
    EXPECT_EQ(engine->FindObjectsOfType<Manager>().size(), 1u);
    // The surviving root now lives in the persistent scene, apart from the active one. Its Module
    // came along, which is why the journal shows no destroy line for Menu's module.
    EXPECT_EQ(engine->PersistentScene().Roots().size(), 1u);
    EXPECT_NE(engine->Find("Root/Module"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Menu@0", "Game@1"}));
}

TEST_F(SceneTest, AsyncLoadProgressesHoldsForActivationAndRunsAtTimeScaleZero) {
    WriteScenes();
    ASSERT_TRUE(scenes->LoadBuildList());
    scenes->LoadScene("Menu");
    // Loading has to advance with calls of Step and not with scaled game time, which stands still
    // from here on.
    engine->time().SetTimeScale(0.0f);
    int completed = 0;
    auto op = scenes->LoadSceneAsync("Game");
    op->Completed.Add([&] { ++completed; });
    // Set before the first Step, as a load that is not held would be activated in the second one.
    op->SetAllowSceneActivation(false);
    EXPECT_EQ(op->Progress(), 0.0f);
    EXPECT_FALSE(op->IsDone());
    engine->Step(1.0f / 60);
    // Progress of 0.9 means that the content is read and the load waits for activation. It stays
    // there however many frames pass, and the old scene stays active.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    for (int i = 0; i < 5; ++i) engine->Step(1.0f / 60);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);  // held: nothing replaced yet
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(engine->ActiveScene().Name(), "Menu");
    op->SetAllowSceneActivation(true);
    engine->Step(1.0f / 60);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(completed, 1);
    ASSERT_NE(op->LoadedScene(), nullptr);
    EXPECT_EQ(engine->ActiveScene().Name(), "Game");

    // By index, not held: read in one frame, in place the next.
    auto byIndex = scenes->LoadSceneAsync(0);
    engine->Step(1.0f / 60);
    EXPECT_FALSE(byIndex->IsDone());
    engine->Step(1.0f / 60);
    EXPECT_TRUE(byIndex->IsDone());
    EXPECT_EQ(engine->ActiveScene().Name(), "Menu");

    // The list has two scenes, so index 7 does not exist. The caller still gets an operation,
    // which ends as done and failed, and the active scene is left alone.
    auto missing = scenes->LoadSceneAsync(7);
    engine->Step(1.0f / 60);
    EXPECT_TRUE(missing->IsDone());
    EXPECT_TRUE(missing->Failed());
    EXPECT_EQ(engine->ActiveScene().Name(), "Menu");
    EXPECT_NE(Problems().find("build.json: /scenes: no scene with build index 7"), std::string::npos)
        << Problems();
}

// What a load of the scene "Big" did, for comparing a build at once with one in steps.
struct BigLoad {
    std::vector<std::string> journal;
    std::string problems, tree;
    // `steps` counts calls of Step, `suspendedSteps` those that returned with the frame
    // unfinished, and `keeperUpdates` the updates of a component that lives through the load.
    int steps = 0, suspendedSteps = 0, keeperUpdates = 0;
};

// Gives the hierarchy as text, two spaces per level, so two engines can be compared although their
// objects have different addresses.
std::string Tree(engine::Engine& e) {
    std::string out;
    // A std::function captured by reference, because the lambda has to call itself by name.
    std::function<void(GameObject&, int)> walk = [&](GameObject& g, int depth) {
        out += std::string(static_cast<size_t>(depth) * 2, ' ') + g.Name() + "\n";
        for (Transform* t : g.transform().Children()) walk(t->gameObject(), depth + 1);
    };
    for (GameObject* root : e.AllRoots()) walk(*root, 0);
    return out;
}

class SceneStepsTest : public SceneTest {
protected:
    void WriteBig() {
        Write("build.json", R"({"scenes": ["Menu", "Big"]})");
        Write("prefabs/Turret.json", kTurret);
        Write("scenes/Menu.json", R"({"name": "Menu", "objects": [
            {"name": "Root", "components": [{"type": "Manager"}, {"type": "Stage", "id": "keeper"}]}]})");
        // A second root manager that removes itself, nested children of mixed priorities, a prefab
        // copy, a reference across the tree and a field that does not exist, deep down.
        Write("scenes/Big.json", R"({"name": "Big", "objects": [
            {"name": "Root", "components": [{"type": "Manager"}],
             "children": [{"name": "Module", "components": [{"type": "Stage", "id": "dropped"}]}]},
            {"name": "A", "components": [{"type": "Stage", "id": "a"}], "children": [
                {"name": "A1", "components": [{"type": "EarlyStage", "id": "a1"}], "children": [
                    {"name": "A1x", "components": [{"type": "Stage", "id": "a1x"},
                                                   {"type": "Probe", "id": "a1x-probe", "peer": "B#Probe"}]}]},
                {"name": "A2", "components": [{"type": "Stage", "id": "a2", "nope": 1}]}]},
            {"name": "Turret", "prefab": "Turret"},
            {"name": "B", "components": [{"type": "Probe", "id": "b"}, {"type": "EarlyStage", "id": "b-early"}],
             "children": [{"name": "B1", "components": [{"type": "Stage", "id": "b1"}]},
                          {"name": "B2", "components": [{"type": "Stage", "id": "b2"}],
                           "children": [{"name": "B2x", "components": [{"type": "EarlyStage", "id": "b2x"}]}]}]}]})");
    }

    // Loads Menu, then Big asynchronously with `budget` seconds per Step call, and runs until eight
    // whole frames have passed.
    BigLoad LoadBig(double budget) {
        MakeEngine();
        // The pointer is static and outlives the engine. Left from the first run, it would still
        // name that run's manager when the second run loads its own.
        Manager::instance = nullptr;
        journal.clear();
        BigLoad out;
        EXPECT_TRUE(scenes->LoadBuildList());
        EXPECT_NE(scenes->LoadScene("Menu"), nullptr);
        // This Stage sits on the same root as Menu's manager, the one that survives the change of
        // scene, so the pointer may still be read after Big has replaced Menu.
        auto* keeper = engine->FindObjectOfType<Stage>();
        // The budget and both handlers are set after Menu has loaded, so only Big's load is split
        // into steps and journaled.
        engine->SetFrameBudget(budget);
        auto frame = [&] { return std::to_string(engine->time().FrameCount()); };
        scenes->SceneLoaded.Add([&](Scene& s) { journal.push_back("loaded " + s.Name() + "@" + frame()); });
        auto op = scenes->LoadSceneAsync("Big");
        op->Completed.Add([&] { journal.push_back("completed@" + frame()); });
        // Runs on past frame 8 if that frame is still suspended, so both runs stop at the end of a
        // whole frame. The cap of 10000 calls turns a build that never finishes into a failed test
        // instead of a hang.
        while ((engine->time().FrameCount() < 8 || engine->FrameSuspended()) && out.steps < 10000) {
            const bool resuming = engine->FrameSuspended();
            const uint64_t before = engine->time().FrameCount();
            const int keeperBefore = keeper->updates;
            engine->Step(1.0f / 60);
            ++out.steps;
            // Whether a call resumes a frame has to be noted before Step, since the call itself
            // may finish that frame.
            if (resuming) {
                EXPECT_EQ(engine->time().FrameCount(), before) << "a suspended frame goes on, no new one";
            }
            if (engine->FrameSuspended()) {
                ++out.suspendedSteps;
                EXPECT_EQ(keeper->updates, keeperBefore) << "nothing else runs while a frame is suspended";
            }
        }
        EXPECT_TRUE(op->IsDone());
        EXPECT_EQ(op->LoadedScene(), &engine->ActiveScene());
        out.journal = journal;
        out.problems = Problems();
        out.tree = Tree(*engine);
        out.keeperUpdates = keeper->updates;
        return out;
    }
};

TEST_F(SceneStepsTest, ASceneBuiltInStepsRunsTheSameHooksInTheSameFramesAsOneBuiltAtOnce) {
    WriteBig();
    // A budget of 0 means no limit: the whole build happens inside a single call, and this run is
    // the reference for the other.
    const BigLoad whole = LoadBig(0.0);
    // A budget no step fits in: each call of Step builds one entry, runs one hook or one start.
    const BigLoad steps = LoadBig(1e-9);
    EXPECT_EQ(whole.suspendedSteps, 0);
    EXPECT_GT(steps.suspendedSteps, 20) << "the build went on over many calls";
    // Each frame ends with one call that leaves nothing suspended, and every suspended call comes
    // on top. A frame spread over five calls adds four suspended ones, so eight frames take 8 plus
    // the suspended count.
    EXPECT_EQ(steps.steps, 8 + steps.suspendedSteps);

    EXPECT_EQ(steps.journal, whole.journal);
    EXPECT_EQ(steps.tree, whole.tree);
    EXPECT_EQ(steps.problems, whole.problems);
    EXPECT_EQ(steps.keeperUpdates, whole.keeperUpdates);

    // What both did: creation and enable hooks in priority order after the whole tree was read (the
    // probe found its peer), the duplicate manager's module never set up, the notification after the
    // last creation hook and before the first start, all starts before the first update.
    auto at = [&](const std::string& line) {
        auto it = std::find(whole.journal.begin(), whole.journal.end(), line);
        EXPECT_NE(it, whole.journal.end()) << line;
        return it - whole.journal.begin();
    };
    const std::string loadFrame = "@2";  // read in frame 1, activated in frame 2
    // Here a child comes before its parent: a1 is an EarlyStage below a, and priority outranks the
    // place in the tree.
    EXPECT_LT(at("a1:create" + loadFrame), at("a:create" + loadFrame));
    // Here b2x is already enabled before b1 has been created, so enabling does not wait until
    // every component has had its creation hook.
    EXPECT_LT(at("b2x:enable" + loadFrame), at("b1:create" + loadFrame));
    EXPECT_LT(at("b2:create" + loadFrame), at("loaded Big" + loadFrame));
    EXPECT_LT(at("loaded Big" + loadFrame), at("completed" + loadFrame));
    EXPECT_LT(at("completed" + loadFrame), at("a1:start" + loadFrame));
    EXPECT_LT(at("a2:start" + loadFrame), at("a:update" + loadFrame));
    EXPECT_NE(std::find(whole.journal.begin(), whole.journal.end(), "a1x-probe:create(peer=b)"),
              whole.journal.end());
    for (const std::string& line : whole.journal) EXPECT_EQ(line.find("dropped"), std::string::npos) << line;
    // The indices count from 0 through the file: A is object 1, A2 is its child 1, and the unknown
    // field is in that child's component 0.
    EXPECT_NE(whole.problems.find("scenes/Big.json: /objects/1/children/1/components/0/nope"),
              std::string::npos)
        << whole.problems;
    // Root comes last and has no Module below it, which shows it to be Menu's survivor; the Root
    // from Big is gone together with its child.
    EXPECT_EQ(whole.tree, "A\n  A1\n    A1x\n  A2\nTurret\n  Gun\nB\n  B1\n  B2\n    B2x\nRoot\n");
}

TEST_F(SceneTest, CheckContentListsEveryProblemAndRunsNoHooks) {
    WriteScenes();
    Write("prefabs/Turret.json", kTurret);
    // Correct content has to give an empty list first, including the prefab whose references point
    // into itself. Otherwise the count of five further down would prove little.
    EXPECT_TRUE(ContentCheck::Run(dir.string(), Registry()).empty());
    EXPECT_TRUE(journal.empty());

    // Game is no longer in the build list and Torn never was, yet both are expected in the result:
    // the check covers the files that exist and not just the listed scenes.
    Write("build.json", R"({"scenes": ["Menu", "Gone"]})");
    Write("assets/Settings.json", R"({"type": "Settings", "level": 1.5})");
    Write("prefabs/Broken.json", R"({"name": "B", "components": [{"type": "Mover", "target": "B/None"}]})");
    Write(
        "scenes/Game.json",
        R"({"name": "Game", "objects": [{"name": "A", "components": [{"type": "Mover", "mode": "Warp"}]}]})");
    Write("scenes/Torn.json", R"({"name": )");
    std::vector<std::string> lines;
    for (auto& p : ContentCheck::Run(dir.string(), Registry())) lines.push_back(p.ToString());
    // Fatal, because the lines are indexed next. Their order is fixed: build list, assets,
    // prefabs, then scenes, with Game before Torn.
    ASSERT_EQ(lines.size(), 5u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "build.json: /scenes/1: no scene file scenes/Gone.json");
    EXPECT_EQ(lines[1], "assets/Settings.json: /level: expected a whole number, got a number");
    EXPECT_EQ(
        lines[2],
        "prefabs/Broken.json: /components/0/target: dangling reference: no object \"B/None\" in this file");
    // Calling rfind with position 0 and comparing with 0 tests for a prefix, so the wording that
    // follows, such as the list of accepted names, is left open.
    EXPECT_EQ(lines[3].rfind("scenes/Game.json: /objects/0/components/0/mode: unknown Mode \"Warp\"", 0), 0u)
        << lines[3];
    EXPECT_EQ(lines[4].rfind("scenes/Torn.json: /: malformed JSON", 0), 0u) << lines[4];
    EXPECT_TRUE(journal.empty());
}

}  // namespace
