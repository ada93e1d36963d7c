/*
 * Loads small JSON scenes, each with its own root TarvelManager, and checks which modules get set
 * up, saved and told about game actions. The first manager survives scene changes, and a later
 * scene's manager gives way to it while references into the later one are redirected by path.
 * Static counters in the test modules record the calls, since the modules are created from scene
 * data and not by the tests. Component types must be registered and the scene files written before
 * the engine starts.
 */
#include <gtest/gtest.h>

#include "engine/core/Platform.h"
#include "engine/save/SaveStore.h"
#include "kit/KitSceneFixture.h"
#include "kit/core/GameActionEvent.h"
#include "kit/core/ISave.h"
#include "kit/core/ISetup.h"
#include "kit/core/TarvelManager.h"
#include "kit/core/TarvelSettings.h"
#include "kit/core/TarvelTimeManager.h"

using namespace kit;

namespace {

// A module that counts its Setup and Save calls.
class CountingModule : public engine::Component, public ISetup, public ISave {
public:
    // Shared by all instances, because the scene loader creates these and the tests hold no
    // pointers to them. SetUp zeroes both, as statics outlive a single test.
    static inline int setups = 0, saves = 0;
    TarvelManager* manager = nullptr;
    TarvelManager* GetTarvelManager() const override { return manager; }
    void Setup(TarvelManager* m) override {
        manager = m;
        ++setups;
    }
    void Save() override { ++saves; }
};

// A module that listens to the action bus from its Setup, as the ads module does.
class ListeningModule : public engine::Component, public ISetup, public IGameActionListener {
public:
    static inline std::vector<GameAction> heard;
    TarvelManager* GetTarvelManager() const override { return nullptr; }
    // Registers during Setup and never unregisters, so it hears anything only if the bus is reset
    // before the modules are set up.
    void Setup(TarvelManager*) override { GameActionEvent::AddListener(this); }
    void OnGameAction(GameAction a) override { heard.push_back(a); }
};

// A scene component that points into the root manager's tree, as effect sets point at its sound channel.
class ModuleUser : public engine::Component {
public:
    // Both are filled from the scene by object path and component name. One names a module that
    // the first manager has too, the other one that exists only in scene Three.
    engine::Ref<CountingModule> module;
    engine::Ref<CountingModule> extra;
};

// A plain listener outside any scene. The tests keep it on the stack, so it has to leave the bus
// before it goes out of scope.
struct SaveCounter : IGameActionListener {
    int saves = 0, loads = 0;
    void OnGameAction(GameAction a) override {
        // A comparison adds 1 when it holds and 0 when it does not, so one statement per counter
        // is enough.
        saves += a == GameAction::Save;
        loads += a == GameAction::SceneLoaded;
    }
};

// Scenes One and Two differ only in name and debug switch. Three has an extra module and a user
// object whose references point into its own manager's tree.
class TarvelManagerTest : public KitSceneTest {
protected:
    void SetUp() override {
        KitSceneTest::SetUp();
        // Scenes name components by string, so the types must be known before any scene loads.
        engine::TypeRegistry::Shared().RegisterComponent<CountingModule>("CountingModule");
        engine::TypeRegistry::Shared().RegisterComponent<ListeningModule>("ListeningModule");
        // Naming the two references as fields lets the scene file fill them.
        engine::TypeRegistry::Shared()
            .RegisterComponent<ModuleUser>("ModuleUser")
            .BS_FIELD(module)
            .BS_FIELD(extra);
        CountingModule::setups = CountingModule::saves = 0;
        ListeningModule::heard.clear();
        // A printf format with two slots, the scene name and the debug switch. A literal percent
        // sign added here would have to be doubled.
        const char* scene = R"({"name": "%s", "objects": [
            {"name": "Tarvel", "components": [{"type": "TarvelManager", "useDebug": %s}, {"type": "TarvelTimeManager"}],
             "children": [
               {"name": "Module", "components": [{"type": "CountingModule"}, {"type": "ListeningModule"}]},
               {"name": "Hidden", "active": false, "components": [{"type": "CountingModule"}]}]}]})";
        // snprintf cuts the text at this size and would leave broken JSON, so the buffer has to
        // grow with the scene.
        char buf[1024];
        std::snprintf(buf, sizeof buf, scene, "One", "true");
        Write("scenes/One.json", buf);
        std::snprintf(buf, sizeof buf, scene, "Two", "false");
        Write("scenes/Two.json", buf);
        // The same manager with a module more, and a scene object using its modules.
        Write("scenes/Three.json", R"({"name": "Three", "objects": [
            {"name": "Tarvel", "components": [{"type": "TarvelManager"}, {"type": "TarvelTimeManager"}],
             "children": [
               {"name": "Module", "components": [{"type": "CountingModule"}, {"type": "ListeningModule"}]},
               {"name": "Hidden", "active": false, "components": [{"type": "CountingModule"}]},
               {"name": "Extra", "components": [{"type": "CountingModule"}]}]},
            {"name": "User", "components": [{"type": "ModuleUser", "module": "Tarvel/Module#CountingModule",
                                             "extra": "Tarvel/Extra#CountingModule"}]}]})");
        Write("build.json", R"({"scenes": ["One", "Two", "Three"]})");
        Write("assets/Settings.json",
              R"({"type": "TarvelSettings", "gameName": "Test", "privacyPolicy": "https://p.example"})");
        // Comes last, after the types are registered and the files are written.
        Start();
    }
};

TEST_F(TarvelManagerTest, OneManagerSetsUpEveryModuleOnceAcrossScenes) {
    // Set to 0 beforehand so that the 1 expected after loading can only come from the set-up.
    engine->time().SetTimeScale(0.0f);  // the time module starts time at its normal speed
    ASSERT_TRUE(Scenes().LoadScene("One"));
    EXPECT_EQ(engine->time().TimeScale(), 1.0f);
    TarvelManager* first = TarvelManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CountingModule::setups, 2) << "the inactive module is set up too";
    // Module and Hidden each carry a CountingModule, the one type here that saves. The time and
    // listening modules are set up but not listed.
    EXPECT_EQ(first->Saves().size(), 2u);
    EXPECT_EQ(first->Settings()->GameName(), "Test");
    EXPECT_TRUE(TarvelManager::UseDebug());
    EXPECT_EQ(engine->time().TargetFrameRate(), 60);
    EXPECT_EQ(TarvelTimeManager::Instance()->TimeScale(), 1.0f);

    // Joins after scene One has loaded, so it counts only Two's SceneLoaded: 1, not 2.
    SaveCounter counter;
    GameActionEvent::AddListener(&counter);
    ASSERT_TRUE(Scenes().LoadScene("Two"));
    // Gives a removal left to the end of the frame time to happen before the managers are counted.
    Frames(1);
    EXPECT_EQ(TarvelManager::Instance(), first);
    EXPECT_EQ(CountingModule::setups, 2) << "the second manager's modules are never set up";
    EXPECT_EQ(engine->FindObjectsOfType<TarvelManager>().size(), 1u);
    EXPECT_TRUE(TarvelManager::UseDebug()) << "the first manager's switch stays in force";
    EXPECT_EQ(counter.loads, 1);
    GameActionEvent::RemoveListener(&counter);
}

TEST_F(TarvelManagerTest, ReferencesIntoASecondManagerReachTheFirstOnesModules) {
    ASSERT_TRUE(Scenes().LoadScene("One"));
    // Found by path in the surviving tree before the second scene loads, to be compared by
    // identity afterwards.
    auto* first = TarvelManager::Instance()
                      ->gameObject()
                      .transform()
                      .Find("Module")
                      ->gameObject()
                      .GetComponent<CountingModule>();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(Scenes().LoadScene("Three"));
    auto* user = engine->FindObjectOfType<ModuleUser>();
    ASSERT_NE(user, nullptr);
    // The scene file meant Three's own Module. The same path below the first manager leads to the
    // object found above, and the reference now points there.
    EXPECT_EQ(user->module.Get(), first);
    EXPECT_FALSE(user->extra) << "the first manager has no such module";
    EXPECT_TRUE(
        log.Contains("'Tarvel/Extra' of the scene's root manager has no counterpart under the surviving "
                     "one ('Tarvel')"));
    // Three brings three more CountingModules, so the count would be 5 if its manager had set them
    // up.
    EXPECT_EQ(CountingModule::setups, 2) << "nothing of the second manager is set up";

    // Contracts held by the framework follow the same way.
    engine::GameObject* copy = engine->CreateObject("Copy");
    InterfaceRef<ISave> save(copy->AddComponent<CountingModule>());
    engine::GameObject* original = engine->CreateObject("Original");
    auto* kept = original->AddComponent<CountingModule>();
    // Must run while the copy still exists. The reference then already points at the original when
    // the copy is destroyed on the next line.
    engine->ForwardReferences(*copy, *original);
    engine->DestroyImmediate(copy);
    // Cast to the interface so that like is compared with like: with several base classes, the
    // ISave part may lie at another address than the object.
    EXPECT_EQ(save.Get(), static_cast<ISave*>(kept));
}

TEST_F(TarvelManagerTest, SavesOnEveryFocusLossAndOnQuitAndCommits) {
    ASSERT_TRUE(Scenes().LoadScene("One"));
    SaveCounter counter;
    GameActionEvent::AddListener(&counter);
    // Leaves a write pending, so the check further down proves that losing focus also commits the
    // save file.
    engine::SaveStore::SaveInt("k", 1);
    engine->NotifyFocusChanged(false);
    // A second loss without a regain in between saves again: two modules times two losses makes 4.
    // Quitting later adds 2 more, for 6.
    engine->NotifyFocusChanged(false);
    EXPECT_EQ(CountingModule::saves, 4) << "two modules, twice";
    EXPECT_EQ(counter.saves, 2);
    EXPECT_FALSE(engine->GetSystem<engine::SaveFile>()->HasPendingWrites());
    engine->NotifyFocusChanged(true);
    EXPECT_EQ(CountingModule::saves, 4) << "regaining focus saves nothing";
    engine->NotifyQuit();
    EXPECT_EQ(CountingModule::saves, 6);
    EXPECT_EQ(counter.saves, 3);
    GameActionEvent::RemoveListener(&counter);
}

TEST_F(TarvelManagerTest, TheBusIsResetBeforeTheModulesListenFromTheirSetup) {
    SaveCounter early;  // listening before the manager exists: dropped by its reset
    GameActionEvent::AddListener(&early);
    ASSERT_TRUE(Scenes().LoadScene("One"));
    engine->NotifyFocusChanged(false);
    EXPECT_EQ(early.saves + early.loads, 0);
    // Both entries are needed: SceneLoaded shows that the module was already listening when the
    // load was announced, and Save that it stayed on the bus.
    EXPECT_EQ(ListeningModule::heard, (std::vector<GameAction>{GameAction::SceneLoaded, GameAction::Save}))
        << "the bus is reset before the modules are set up, not after";
    GameActionEvent::Reset();
}

TEST_F(TarvelManagerTest, AModuleDestroyedWithoutTheManagerIsNoLongerSaved) {
    ASSERT_TRUE(Scenes().LoadScene("One"));
    TarvelManager* manager = TarvelManager::Instance();
    engine::GameObject* module = &manager->gameObject().transform().Find("Module")->gameObject();
    // Removes one child while the manager lives on, so its lists have to shrink by themselves.
    engine->DestroyImmediate(module);
    // Drops the SceneLoaded heard during loading, leaving only what arrives after the destruction.
    ListeningModule::heard.clear();
    engine->NotifyFocusChanged(false);
    EXPECT_EQ(CountingModule::saves, 1) << "only the module that still exists";
    EXPECT_EQ(manager->Saves().size(), 1u);
    // Scene One starts with four: time, counting, listening and the hidden counting module. The
    // destroyed object held two of them.
    EXPECT_EQ(manager->Setups().size(), 2u) << "the time module and the hidden module";
    EXPECT_TRUE(ListeningModule::heard.empty()) << "the destroyed listener is skipped by the bus";
    GameActionEvent::Reset();
}

TEST_F(TarvelManagerTest, DebugSwitchOffSilencesTheBuses) {
    ASSERT_TRUE(Scenes().LoadScene("Two"));  // useDebug false
    log.Clear();
    // The second argument asks for a log line. It appears only if the manager's debug switch is on
    // as well.
    GameActionEvent::Trigger(GameAction::WinGame, true);
    EXPECT_FALSE(log.Contains("Action =>"));
    // The old manager has to go first. Otherwise it would outlive the load, and its switch, which
    // is off, would stay in force.
    engine->DestroyImmediate(&TarvelManager::Instance()->gameObject());
    ASSERT_TRUE(Scenes().LoadScene("One"));
    log.Clear();
    GameActionEvent::Trigger(GameAction::WinGame, true);
    EXPECT_TRUE(log.Contains("Action => <color=White>WinGame</Color>"));
    GameActionEvent::Trigger(GameAction::WinGame, false);
    // Still 1 from the call before: with the argument false nothing is logged, even in debug mode.
    EXPECT_EQ(log.Count("Action =>"), 1);
}

TEST_F(TarvelManagerTest, PrivacyPolicyAndMissingSettings) {
    ASSERT_TRUE(Scenes().LoadScene("One"));
    TarvelManager::Instance()->OpenPrivacyPolicy();
    ASSERT_EQ(engine->platform().OpenedUrls().size(), 1u);
    EXPECT_EQ(engine->platform().OpenedUrls()[0], "https://p.example");
    TarvelManager::Instance()->RestoreIAP();
    EXPECT_TRUE(log.Contains("Reset IAP"));

    // Starts over with the settings file gone. The manager must then report null settings and open
    // no page, and the list of opened addresses begins empty again.
    std::filesystem::remove(dir / "assets/Settings.json");
    Start();
    ASSERT_TRUE(Scenes().LoadScene("One"));
    EXPECT_EQ(TarvelManager::Instance()->Settings(), nullptr);
    EXPECT_TRUE(log.Contains("Settings Not found in resources folder!"));
    TarvelManager::Instance()->OpenPrivacyPolicy();
    EXPECT_TRUE(engine->platform().OpenedUrls().empty());
}

}  // namespace
