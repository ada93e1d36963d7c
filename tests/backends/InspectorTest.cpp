// The inspector over an engine: closed it takes no input, leaves time alone and allocates nothing;
// open it takes the input over its panels only, runs the time controls and selects by a tap in the
// world, from an SDL window and from a surface that passes its pointers in (the web page's canvas);
// a save hands each written file to the page's handler. Drawn on the shared offscreen context. Its
// layer widgets edit by the names of layers.json, and a field's row says what the field is for.
#include <gtest/gtest.h>

#include <SDL.h>

#include <nlohmann/json.hpp>
#include "engine/backends/inspector/Inspector.h"

#include "engine/content/AssetStore.h"
#include "engine/content/DataAsset.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Engine.h"

#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/RegisterEngineTypes.h"
#include "support/AllocationCounter.h"
#include "support/RequireDevice.h"
#include "support/ScratchFolderTest.h"
#include "tests/backends/RenderTestScene.h"

using namespace engine;

namespace {

SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.clicks = 1;
    }
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return e;
}

class InspectorTest : public ::testing::Test {
protected:
    InspectorTest() : assets(engine.AddSystem<AssetStore>(BALLSTREAM_SOURCE_DIR "/content")) {}
    void SetUp() override {
        engine.AddSystem<PhysicsWorld>();
        engine.AddSystem<RenderWorld>();
        GameObject* cam = engine.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->fieldOfView = 60.0f;
        holder = engine.CreateObject("Holder");
        box = engine.CreateObject("Box", &holder->transform());
        box->AddComponent<BoxCollider>()->size = {2, 2, 2};
        engine.Step(1.0f / 60.0f);
    }
    // Opens the inspector on the shared offscreen context and draws one frame of it.
    void Open() {
        std::string error;
        renderer = testing_render::SharedRenderer(&error);
        BS_REQUIRE_DEVICE(renderer, "no GL: " << error);
        inspector.Attach(renderer->Window().Handle(), renderer->Window().GLContext(), renderer->IsGLES());
        renderer->Renderer().AddOverlay(&inspector);
        ASSERT_TRUE(inspector.HandleEvent(Key(SDL_KEYDOWN, SDLK_F1)));
        inspector.HandleEvent(Key(SDL_KEYUP, SDLK_F1));
        BS_REQUIRE_DEVICE(inspector.IsOpen(), "Dear ImGui did not start on this GL context");
        Draw();
    }
    // Opens it on a surface of `points` (no SDL window) over the same context, as the page does.
    void OpenOnSurface(Vector2 points) {
        std::string error;
        renderer = testing_render::SharedRenderer(&error);
        BS_REQUIRE_DEVICE(renderer, "no GL: " << error);
        inspector.AttachSurface([points] { return points; }, renderer->IsGLES());
        renderer->Renderer().AddOverlay(&inspector);
        ASSERT_TRUE(inspector.HandleKey("F1", true));
        EXPECT_TRUE(inspector.HandleKey("F1", false));
        BS_REQUIRE_DEVICE(inspector.IsOpen(), "Dear ImGui did not start on this GL context");
        // The first frame only measures the panels that fit their contents; the second shows them.
        Draw();
        Draw();
    }
    void Draw() { renderer->Render(engine); }
    void TearDown() override {
        if (renderer) renderer->Renderer().RemoveOverlay(&inspector);
        inspector.Shutdown();
    }

    Engine engine;
    AssetStore& assets;
    Inspector inspector{engine, assets};
    OffscreenRenderer* renderer = nullptr;
    GameObject* holder = nullptr;
    GameObject* box = nullptr;
};

TEST_F(InspectorTest, ClosedItTakesNoInputLeavesTimeAloneAndAllocatesNothing) {
    const SDL_Event events[] = {Mouse(SDL_MOUSEBUTTONDOWN, 500, 100), Mouse(SDL_MOUSEMOTION, 510, 120),
                                Mouse(SDL_MOUSEBUTTONUP, 510, 120), Key(SDL_KEYDOWN, SDLK_a),
                                Key(SDL_KEYUP, SDLK_a)};
    float step = 0.0f;
    const long before = AllocationCount();
    for (int frame = 0; frame < 200; ++frame) {
        for (const SDL_Event& e : events) EXPECT_FALSE(inspector.HandleEvent(e));
        EXPECT_TRUE(inspector.GameStep(0.02f, step));
        EXPECT_EQ(step, 0.02f);
        inspector.RecordFrame(1.0, 1.0, 1.0, 5);
    }
    EXPECT_EQ(AllocationCount(), before);
    EXPECT_FALSE(inspector.IsOpen());
}

TEST_F(InspectorTest, OpenItTakesOnlyTheInputOverItsPanels) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // The fields panel sits at the top right, the world shows in the middle.
    const int panelX = 500, panelY = 100, worldX = 270, worldY = 700;
    EXPECT_TRUE(inspector.HandleEvent(Mouse(SDL_MOUSEMOTION, panelX, panelY)));
    EXPECT_TRUE(inspector.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, panelX, panelY)));
    EXPECT_TRUE(inspector.HandleEvent(Mouse(SDL_MOUSEMOTION, worldX, worldY)));
    EXPECT_TRUE(inspector.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, worldX, worldY)));
    Draw();
    EXPECT_FALSE(inspector.HandleEvent(Mouse(SDL_MOUSEMOTION, worldX, worldY)));
    EXPECT_FALSE(inspector.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, worldX, worldY)));
    // A drag begun in the world stays the game's over the panels.
    EXPECT_FALSE(inspector.HandleEvent(Mouse(SDL_MOUSEMOTION, panelX, panelY)));
    EXPECT_FALSE(inspector.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, panelX, panelY)));
    EXPECT_FALSE(inspector.HandleEvent(Key(SDL_KEYDOWN, SDLK_a)));
    // Closed again, nothing is the overlay's.
    EXPECT_TRUE(inspector.HandleEvent(Key(SDL_KEYDOWN, SDLK_F1)));
    EXPECT_FALSE(inspector.IsOpen());
    EXPECT_FALSE(inspector.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, panelX, panelY)));
}

TEST_F(InspectorTest, TimeControlsPauseStepAndScaleTheGameUntilClosed) {
    ASSERT_NO_FATAL_FAILURE(Open());
    float step = 0.0f;
    inspector.SetPaused(true);
    EXPECT_FALSE(inspector.GameStep(0.02f, step));
    inspector.StepOnce();
    EXPECT_TRUE(inspector.GameStep(0.02f, step));
    EXPECT_FLOAT_EQ(step, 1.0f / 60.0f);
    EXPECT_FALSE(inspector.GameStep(0.02f, step));
    inspector.SetPaused(false);
    for (float speed : {0.25f, 0.5f, 1.0f, 2.0f, 4.0f}) {
        ASSERT_TRUE(inspector.SetSpeed(speed));
        EXPECT_TRUE(inspector.GameStep(0.02f, step));
        EXPECT_FLOAT_EQ(step, 0.02f * speed);
    }
    EXPECT_FALSE(inspector.SetSpeed(3.0f));
    EXPECT_FLOAT_EQ(inspector.Speed(), 4.0f);
    inspector.SetPaused(true);
    ASSERT_TRUE(inspector.SetOpen(false));
    EXPECT_TRUE(inspector.GameStep(0.02f, step));
    EXPECT_FLOAT_EQ(step, 0.02f);
}

TEST_F(InspectorTest, ATapInTheWorldSelectsTheColliderThenItsParent) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // The box sits at the centre of the view, below the panels' reach at the window's middle.
    auto tap = [&](int x, int y) {
        EXPECT_FALSE(inspector.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, x, y)));
        EXPECT_FALSE(inspector.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, x, y)));
        Draw();
    };
    // A drag across the box is no tap.
    EXPECT_FALSE(inspector.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 270, 440)));
    EXPECT_FALSE(inspector.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 270, 500)));
    EXPECT_EQ(inspector.Selected(), nullptr);
    tap(270, 480);
    EXPECT_EQ(inspector.Selected(), box);
    tap(270, 480);
    EXPECT_EQ(inspector.Selected(), holder);
    // A tap on nothing keeps the selection.
    tap(60, 700);
    EXPECT_EQ(inspector.Selected(), holder);
}

TEST(InspectorTooltipTest, AFieldsTooltipIsItsDescriptionWithItsUnit) {
    struct Case {
        const char* description;
        const char* unit;
        const char* tooltip;
    };
    const Case cases[] = {
        {"Time between two balls.", "s", "Time between two balls.\nunit: s"},
        {"Whether it is drawn.", "", "Whether it is drawn."},
        {"", "units/s", "unit: units/s"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tooltip);
        FieldInfo field;
        field.name = "field";
        field.description = c.description;
        field.unit = c.unit;
        EXPECT_EQ(Inspector::FieldTooltip(field), c.tooltip);
    }
}

// A prefab of its own content folder, laid out as the level files are, with a named layer and mask.
class InspectorLayerEditTest : public ScratchFolderTest {
protected:
    InspectorLayerEditTest() : ScratchFolderTest("inspector-layers") {}
    static constexpr const char* kRig =
        "{\n"
        " \"name\": \"Rig\",\n"
        " \"layer\": \"Ball\",\n"
        " \"components\": [\n"
        "  {\n"
        "   \"type\": \"Camera\",\n"
        "   \"fieldOfView\": 50,\n"
        "   \"cullingMask\": [\n"
        "    \"Ball\"\n"
        "   ]\n"
        "  }\n"
        " ]\n"
        "}\n";
    void SetUp() override {
        ScratchFolderTest::SetUp();
        RegisterEngineTypes();
        Write("layers.json", R"({"Default": 0, "Ball": 6, "Wall": 10})");
        Write("prefabs/Rig.json", kRig);
    }
};

TEST_F(InspectorLayerEditTest, ALayerAndAMaskEditedByNameAreSavedByName) {
    Engine engine;
    AssetStore& assets = engine.AddSystem<AssetStore>(dir.string());
    engine.AddSystem<RenderWorld>();
    Inspector inspector(engine, assets);
    Prefab* prefab = assets.LoadPrefab("Rig");
    ASSERT_NE(prefab, nullptr);
    GameObject* rig = prefab->Instantiate();
    ASSERT_NE(rig, nullptr);
    Camera* camera = rig->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(rig->Layer(), 6);

    std::string error;
    ASSERT_TRUE(inspector.SetLayer({rig}, "layer", "Wall", error)) << error;
    EXPECT_EQ(rig->Layer(), 10);
    // A layer the table leaves unnamed is edited by its number; one turned off leaves the others on.
    ASSERT_TRUE(inspector.SetMaskLayer({rig, camera}, "cullingMask", "Wall", true, error)) << error;
    ASSERT_TRUE(inspector.SetMaskLayer({rig, camera}, "cullingMask", "3", true, error)) << error;
    ASSERT_TRUE(inspector.SetMaskLayer({rig, camera}, "cullingMask", "Ball", false, error)) << error;
    EXPECT_TRUE(camera->cullingMask.Contains(3));
    EXPECT_TRUE(camera->cullingMask.Contains(10));
    EXPECT_FALSE(camera->cullingMask.Contains(6));

    // Names the table does not have and numbers past 31 are refused, saying so; the fields keep their
    // values.
    const struct {
        bool mask;
        const char* layer;
    } refused[] = {{false, "Floor"}, {false, "32"}, {true, "Floor"}, {true, "32"}, {true, "-1"}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.layer);
        error.clear();
        const bool ok = r.mask ? inspector.SetMaskLayer({rig, camera}, "cullingMask", r.layer, true, error)
                               : inspector.SetLayer({rig}, "layer", r.layer, error);
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find(r.layer), std::string::npos) << error;
    }
    EXPECT_EQ(rig->Layer(), 10);
    EXPECT_EQ(camera->cullingMask, LayerMask::Of({3, 10}));

    std::vector<std::string> saved;
    ASSERT_TRUE(inspector.Editor().Save(saved, error)) << error;
    EXPECT_EQ(saved, std::vector<std::string>{"prefabs/Rig.json"});
    Json written = Json::parse(Read(dir / "prefabs/Rig.json"));
    EXPECT_EQ(written["layer"], "Wall");
    EXPECT_EQ(written["components"][0]["cullingMask"], Json::array({3, "Wall"}));
    // Nothing else in the file changed.
    Json before = Json::parse(kRig);
    before["layer"] = "Wall";
    before["components"][0]["cullingMask"] = Json::array({3, "Wall"});
    EXPECT_EQ(written, before);
}

}  // namespace

namespace {

using Phase = Inspector::PointerPhase;

// The surface's points are the drawable's pixels here; the fields panel is at the top right.
TEST_F(InspectorTest, OnASurfaceEachFingerIsTheOverlaysOnlyWhereItPressed) {
    ASSERT_NO_FATAL_FAILURE(OpenOnSurface({540, 960}));
    const float panelX = 500, panelY = 100, worldX = 270, worldY = 700;
    struct Case {
        const char* what;
        int finger;
        float downX, downY, toX, toY;
        bool overlays;
    };
    const Case cases[] = {
        {"a touch on a panel dragged into the world", 1, panelX, panelY, worldX, worldY, true},
        {"a touch in the world dragged over a panel", 2, worldX, worldY, panelX, panelY, false},
        {"the mouse pressed on a panel", 0, panelX, panelY, worldX, worldY, true},
        {"the mouse pressed in the world", 0, worldX, worldY, panelX, panelY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(inspector.HandlePointer(Phase::Down, c.finger, c.downX, c.downY), c.overlays);
        EXPECT_EQ(inspector.HandlePointer(Phase::Move, c.finger, c.toX, c.toY), c.overlays);
        Draw();
        EXPECT_EQ(inspector.HandlePointer(Phase::Up, c.finger, c.toX, c.toY), c.overlays);
        Draw();
    }
    // Two touches at once: the one on the panel is the overlay's, the one in the world the game's.
    EXPECT_TRUE(inspector.HandlePointer(Phase::Down, 1, panelX, panelY));
    EXPECT_FALSE(inspector.HandlePointer(Phase::Down, 2, worldX, worldY));
    EXPECT_FALSE(inspector.HandlePointer(Phase::Move, 2, worldX + 20, worldY));
    EXPECT_TRUE(inspector.HandlePointer(Phase::Move, 1, panelX - 5, panelY));
    EXPECT_FALSE(inspector.HandlePointer(Phase::Up, 2, worldX + 20, worldY));
    // Closed while the touch is down: its lift is still the overlay's, the game never saw it press.
    EXPECT_TRUE(inspector.HandleKey("F1", true));
    EXPECT_FALSE(inspector.IsOpen());
    EXPECT_TRUE(inspector.HandlePointer(Phase::Up, 1, panelX, panelY));
    EXPECT_FALSE(inspector.HandlePointer(Phase::Down, 1, panelX, panelY));
    EXPECT_FALSE(inspector.HandleKey("A", true));
}

TEST_F(InspectorTest, OnASurfaceATapShorterThanAFrameStillPressesAButton) {
    ASSERT_NO_FATAL_FAILURE(OpenOnSurface({540, 960}));
    // The time panel's first button (Pause) sits under its title bar at the top left.
    ASSERT_FALSE(inspector.Paused());
    EXPECT_TRUE(inspector.HandlePointer(Phase::Down, 1, 40, 40));
    EXPECT_TRUE(inspector.HandlePointer(Phase::Up, 1, 40, 40));
    Draw();
    Draw();
    EXPECT_TRUE(inspector.Paused());
    // And again, held over two frames: Resume.
    EXPECT_TRUE(inspector.HandlePointer(Phase::Down, 1, 40, 40));
    Draw();
    EXPECT_TRUE(inspector.HandlePointer(Phase::Up, 1, 40, 40));
    Draw();
    EXPECT_FALSE(inspector.Paused());
}

TEST_F(InspectorTest, OnASurfaceOfFewerPointsThanPixelsATapSelectsWhatIsUnderIt) {
    // A page at 2 pixels a CSS pixel: the box at the view's centre is at (135, 240) in points.
    ASSERT_NO_FATAL_FAILURE(OpenOnSurface({270, 480}));
    EXPECT_FALSE(inspector.HandlePointer(Phase::Down, 1, 135, 240));
    EXPECT_FALSE(inspector.HandlePointer(Phase::Up, 1, 136, 241));
    Draw();
    EXPECT_EQ(inspector.Selected(), box);
    // A drag is no tap.
    inspector.Select(nullptr);
    EXPECT_FALSE(inspector.HandlePointer(Phase::Down, 1, 135, 220));
    EXPECT_FALSE(inspector.HandlePointer(Phase::Up, 1, 135, 260));
    EXPECT_EQ(inspector.Selected(), nullptr);
}

class InspectorSaveTest : public ScratchFolderTest {
protected:
    InspectorSaveTest() : ScratchFolderTest("inspector-save") {}
};

TEST_F(InspectorSaveTest, ASavedFileGoesToTheHandlerAsWrittenAndThePanelSaysSo) {
    const std::string crate = "{\n \"name\": \"Crate\",\n \"layer\": 3\n}\n";
    Write("prefabs/Crate.json", crate);
    TypeRegistry registry;
    RegisterEngineTypes(registry);
    Engine engine;
    AssetStore& assets = engine.AddSystem<AssetStore>(dir.string(), registry);
    Inspector inspector(engine, assets);
    Prefab* prefab = assets.LoadPrefab("Crate");
    ASSERT_NE(prefab, nullptr);
    GameObject* copy = prefab->Instantiate();
    ASSERT_NE(copy, nullptr);

    std::vector<std::pair<std::string, std::string>> handed;
    inspector.SetSavedFileHandler(
        [&](const std::string& file, const std::string& text) {
            handed.emplace_back(file, text);
            return std::string("downloaded");
        },
        "saved files download");
    std::string error;
    ASSERT_TRUE(inspector.Editor().SetField({copy}, "layer", 5, error)) << error;
    EXPECT_EQ(inspector.SaveToContent(), "Saved prefabs/Crate.json (downloaded)");
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].first, "prefabs/Crate.json");
    EXPECT_EQ(handed[0].second, Read(dir / "prefabs/Crate.json"));
    EXPECT_EQ(handed[0].second, "{\n \"name\": \"Crate\",\n \"layer\": 5\n}\n");
    // Nothing pending: the next save writes nothing and hands nothing over.
    EXPECT_EQ(inspector.SaveToContent(), "");
    EXPECT_EQ(handed.size(), 1u);
}

}  // namespace
