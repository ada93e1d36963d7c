// The inspector over an engine: closed it takes no input, leaves time alone and allocates nothing;
// open it takes the input over its panels only, runs the time controls and selects by a tap in the
// world. Drawn on the shared offscreen context.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/backends/inspector/Inspector.h"
#include "engine/content/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "support/AllocationCounter.h"
#include "support/RequireDevice.h"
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

}  // namespace
