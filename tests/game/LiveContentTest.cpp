// The game's own content changed while the Game scene runs: through the inspector's edit path saved
// back to its file, and by hand in the files with the content watcher reading them at frame boundaries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/content/AssetStore.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentEditor.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/ContentWatcher.h"
#include "engine/runtime/StandardFileChecks.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"
#include "game/gatesystem/FlexibleGate.h"
#include "game/player/PlayerController.h"
#include "support/GameRuntime.h"
#include "support/ScratchFolderTest.h"

using namespace engine;

namespace {

// Plays the Game scene from a scratch copy of the content folder while its files change, and
// checks what the running game makes of each change. A test edits a file, through ContentEditor or
// by writing it directly, steps one frame so the watcher can pick it up, then looks at the reload
// counts, the problem lines and the live objects. A change ends in a scene reload, an asset reload
// or a reported problem that leaves the scene alone. Objects must be looked up again after a scene
// reload, while the system pointers stay good as long as the engine lives.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream s(text);
    for (std::string line; std::getline(s, line);) out.push_back(line);
    return out;
}

// Changes the first occurrence only. If the text isn't found, the assertion fails the test but
// returns from this helper alone, so the caller carries on with the text unchanged.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// The folder is copied so that tests can overwrite files freely. The engine owns the systems that
// `assets`, `scenes` and `watcher` point to, so these dangle once it is reset. The log is declared
// before the engine and so outlives it.
class LiveContentTest : public ScratchFolderTest {
protected:
    LiveContentTest() : ScratchFolderTest("live") {}
    void SetUp() override {
        ScratchFolderTest::SetUp();
        content = dir / "content";
        std::filesystem::copy(BALLSTREAM_SOURCE_DIR "/content", content,
                              std::filesystem::copy_options::recursive);
        RuntimeOptions options;
        options.contentDir = content.string();
        engine = StartGameRuntime(options);
        assets = engine->GetSystem<AssetStore>();
        scenes = engine->GetSystem<SceneManager>();
        // Given the same file checks that the tests pass to ContentCheck, so that the problem
        // lines of the two can be compared word for word.
        watcher = &engine->AddSystem<ContentWatcher>(*assets, *scenes, StandardFileChecks());
        std::string error;
        ASSERT_TRUE(watcher->Start(&error)) << error;
        ASSERT_NE(scenes->LoadScene("Game"), nullptr);
        Frames(3);
    }
    void TearDown() override {
        // The engine goes first, so nothing of it is still using the folder when the base class
        // tears down.
        engine.reset();
        ScratchFolderTest::TearDown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0f / 60.0f);
    }
    // Looks the gate up by name at each call, so it finds the one in the scene as it is now, not
    // one from before a reload. Null if the object or its component is missing.
    game::FlexibleGate* Gate() const {
        GameObject* g = engine->Find("Flexible Gate 1");
        return g ? g->GetComponent<game::FlexibleGate>() : nullptr;
    }
    // The texts the UI draws this frame.
    std::vector<std::string> ScreenTexts() const {
        // Builds a fresh draw list instead of reading the last frame's. The texts are copied into
        // strings because the list ends with this call.
        UIDrawList list;
        engine->GetSystem<UISystem>()->BuildDrawList(list);
        std::vector<std::string> out;
        for (const UIDrawItem& item : list.items)
            if (item.kind == UIDrawItem::Kind::Text) out.emplace_back(item.text);
        return out;
    }
    std::string LevelFile() const { return (content / "prefabs/levels/Level1.json").string(); }

    LogCapture log;
    std::filesystem::path content;
    std::unique_ptr<Engine> engine;
    AssetStore* assets = nullptr;
    SceneManager* scenes = nullptr;
    ContentWatcher* watcher = nullptr;
};

TEST_F(LiveContentTest, AGateEditedInTheInspectorIsSavedAsOneLineAndReadBackByTheGame) {
    game::FlexibleGate* gate = Gate();
    ASSERT_NE(gate, nullptr);
    ASSERT_FLOAT_EQ(gate->startLength, 2.2f);
    const std::string before = Read(LevelFile());

    ContentEditor editor(*assets);
    std::string error;
    ASSERT_TRUE(editor.SetField({&gate->gameObject(), gate}, "startLength", 2.65, error)) << error;
    // The running gate has the new value before Save is called; saving concerns the file only.
    EXPECT_FLOAT_EQ(gate->startLength, 2.65f);
    std::vector<std::string> saved;
    ASSERT_TRUE(editor.Save(saved, error)) << error;
    EXPECT_EQ(saved, std::vector<std::string>{"prefabs/levels/Level1.json"});

    std::vector<std::string> was = Lines(before), now = Lines(Read(LevelFile()));
    // Must stop the test on a mismatch, because the loop indexes `now` by the line numbers of
    // `was`.
    ASSERT_EQ(now.size(), was.size());
    int changed = 0;
    for (size_t i = 0; i < was.size(); ++i)
        if (now[i] != was[i]) {
            ++changed;
            // Whole lines are compared, so the indentation counts too. The number has to be
            // written as it was entered: 2.65 in single precision is about 2.6500001, and those
            // digits must not reach the file.
            EXPECT_EQ(was[i], "       \"startLength\": 2.2");
            EXPECT_EQ(now[i], "       \"startLength\": 2.65");
        }
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(ContentCheck::RunFile(content.string(), TypeRegistry::Shared(), StandardFileChecks(),
                                      "prefabs/levels/Level1.json")
                    .empty());

    // The saved file is content like any other: the watcher reloads the level from it.
    Frames(1);
    EXPECT_EQ(watcher->SceneReloads(), 1);
    // Fetched anew, since `gate` points to the object from before the reload.
    ASSERT_NE(Gate(), nullptr);
    EXPECT_FLOAT_EQ(Gate()->startLength, 2.65f);
    EXPECT_EQ(watcher->ProblemLines(), std::vector<std::string>{});
}

TEST_F(LiveContentTest, AnEditedLayerMaskIsSavedByTheLayersNamesAsTheFileWritesThem) {
    GameObject* player = engine->Find("Player");
    ASSERT_NE(player, nullptr);
    auto* controller = player->GetComponent<game::PlayerController>();
    ASSERT_NE(controller, nullptr);
    const std::string file = (content / "scenes/Game.json").string();
    const std::string before = Read(file);

    ContentEditor editor(*assets);
    std::string error;
    // The edit gives layer numbers, but the file must get names: 11 and 12 come out as
    // BounceCorner and BounceWall.
    ASSERT_TRUE(editor.SetField({player, controller}, "clickLayer", Json::array({11, 12}), error)) << error;
    EXPECT_EQ(controller->clickLayer, LayerMask::Of({11, 12}));
    std::vector<std::string> saved;
    ASSERT_TRUE(editor.Save(saved, error)) << error;
    // Only the edited list changes, and it names the layers as the rest of the file does.
    std::string expected = before;
    // The search text includes line breaks and indentation, so it depends on how Game.json is laid
    // out. The new list is one line longer than the old, which the size check below takes into
    // account.
    Replace(expected, "\"clickLayer\": [\n            \"BounceCorner\"\n          ]",
            "\"clickLayer\": [\n            \"BounceCorner\",\n            \"BounceWall\"\n          ]");
    std::vector<std::string> want = Lines(expected), got = Lines(Read(file));
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
}

TEST_F(LiveContentTest, AChangedDataAssetAppliesAtTheNextFrameWithoutAReload) {
    GameObject* wall = engine->Find("Left Wall");
    ASSERT_NE(wall, nullptr);
    auto* renderer = wall->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // An id can still be asked about after its object is gone, which a pointer can't.
    const ObjectId wallId = wall->Id();
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next frame reads it. The other direct writes here rely on this too.
    std::ofstream(content / "assets/sandbox/Wall.json")
        << R"({"type": "Material", "shader": "Lit", "colors": [{"name": "_BaseColor", "value": "#FF0000FF"}]})";
    Frames(1);
    EXPECT_EQ(watcher->AssetReloads(), 1);
    EXPECT_EQ(watcher->SceneReloads(), 0);
    // The wall is still the same object, which also keeps `renderer` valid for the colour check:
    // #FF0000FF reads as red 1, green 0.
    EXPECT_TRUE(Object::IsAlive(wallId));
    Color c = renderer->SharedMaterial()->GetColor("_BaseColor");
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
}

TEST_F(LiveContentTest, AChangedLayerTableReloadsTheSceneWithTheNewNumbersAndABrokenOneChangesNothing) {
    const std::string good = Read(content / "layers.json");
    std::string broken = good, moved = good;
    // 40 lies outside the 0..31 range and must be refused, while 13 is a valid number that differs
    // from the current 10, so a reload shows on the wall.
    Replace(broken, "\"Wall\": 10", "\"Wall\": 40");
    Replace(moved, "\"Wall\": 10", "\"Wall\": 13");
    ASSERT_EQ(engine->Find("Left Wall")->Layer(), 10);

    std::ofstream(content / "layers.json", std::ios::trunc) << broken;
    Frames(1);
    EXPECT_EQ(watcher->ProblemLines(),
              std::vector<std::string>{"layers.json: /Wall: expected a layer number 0..31, got 40"});
    EXPECT_EQ(watcher->SceneReloads(), 0);
    EXPECT_EQ(engine->Find("Left Wall")->Layer(), 10);

    std::ofstream(content / "layers.json", std::ios::trunc) << moved;
    Frames(1);
    // A good file also clears the problem line left by the broken one.
    EXPECT_EQ(watcher->ProblemLines(), std::vector<std::string>{});
    EXPECT_EQ(watcher->SceneReloads(), 1);
    EXPECT_EQ(engine->Find("Left Wall")->Layer(), 13);
}

TEST_F(LiveContentTest, ABrokenChangeLeavesTheGameRunningAndShowsTheCheckContentLineUntilFixed) {
    const std::string good = Read(LevelFile());
    struct Case {
        const char* name;
        std::function<void(std::string&)> breakIt;
    };
    const Case cases[] = {
        {"a field of the wrong type",
         [](std::string& t) { Replace(t, "\"startLength\": 2.2", "\"startLength\": \"long\""); }},
        {"text that is not JSON", [](std::string& t) { t.resize(t.size() / 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted from here because each round ends with a reload: the first starts at 0, the
        // second at 1.
        const int reloads = watcher->SceneReloads();
        ObjectId gateId = Gate()->Id();
        std::string broken = good;
        c.breakIt(broken);
        std::ofstream(LevelFile(), std::ios::trunc) << broken;
        Frames(1);
        // What check-content prints for the file is what the screen shows.
        std::vector<std::string> expected;
        // The whole folder is checked, then narrowed to the level file, the only one this test
        // breaks.
        for (const ContentError& e :
             ContentCheck::Run(content.string(), TypeRegistry::Shared(), StandardFileChecks()))
            if (e.file == "prefabs/levels/Level1.json") expected.push_back(e.ToString());
        // With no expected lines the comparisons below would hold even if the break had gone
        // unnoticed.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(watcher->ProblemLines(), expected);
        // The screen shows all the lines as one text joined by line breaks, so they are searched
        // for as a single string.
        std::string shown;
        for (const std::string& line : expected) shown += (shown.empty() ? "" : "\n") + line;
        auto texts = ScreenTexts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown;
        // Nothing that runs changed, and the game plays on.
        EXPECT_EQ(watcher->SceneReloads(), reloads);
        // Half a second of play: the message must stay up and the old gate must live on, not just
        // survive the frame that read the broken file.
        Frames(30);
        ASSERT_TRUE(Object::IsAlive(gateId));
        EXPECT_FLOAT_EQ(Gate()->startLength, 2.2f);
        texts = ScreenTexts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end());

        std::ofstream(LevelFile(), std::ios::trunc) << good;
        Frames(1);
        EXPECT_EQ(watcher->ProblemLines(), std::vector<std::string>{});
        // Exactly one more than at the start of the round: the broken file caused no reload, the
        // restored one did.
        EXPECT_EQ(watcher->SceneReloads(), reloads + 1);
        texts = ScreenTexts();
        EXPECT_EQ(std::find(texts.begin(), texts.end(), shown), texts.end());
    }
}

}  // namespace
