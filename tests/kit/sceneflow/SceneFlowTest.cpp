/*
 * Plays scene changes frame by frame and checks what the covering overlay does meanwhile. The
 * fixture starts the engine on the game's content; a test then loads a scene, steps with Frames
 * and reads the overlay's alpha, the progress slider and the active scene's name. The loader test
 * measures on unscaled time with the game's time frozen. The last test writes a small content set
 * of its own and starts the engine on that.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "kit/KitSceneFixture.h"
#include "kit/core/TarvelTimeManager.h"
#include "kit/modules/sceneloader/SceneLoader.h"
#include "kit/modules/splash/SplashScreen.h"

using namespace kit;

namespace {

class SceneFlowTest : public KitSceneTest {
protected:
    void SetUp() override {
        KitSceneTest::SetUp();
        StartOnGameContent();
    }
};

TEST_F(SceneFlowTest, LoaderRefusesASecondRequestAndRunsOnUnscaledTime) {
    ASSERT_TRUE(Scenes().LoadScene("Game"));
    Frames(1);
    SceneLoader* loader = SceneLoader::Instance();
    ASSERT_NE(loader, nullptr);
    engine::CanvasGroup* overlay = loader->canvasGroup;
    EXPECT_EQ(overlay->Alpha(), 0.0f);
    EXPECT_FALSE(overlay->blocksRaycasts);

    // The scale stays at zero for the rest of the test, so a routine waiting on scaled time would
    // never finish and doneAt would keep its -1.
    TarvelTimeManager::Instance()->SetTimeScale(0.0f);  // transitions ignore the game's time scale
    int calls = 0, secondCalls = 0;
    float alphaAtCallback = -1.0f;
    EXPECT_TRUE(loader->ReloadCurrentScene([&] {
        ++calls;
        alphaAtCallback = overlay->Alpha();
    }));
    // Asked before a single frame has run: the refusal comes from the call itself, and the refused
    // callback must never run later.
    EXPECT_FALSE(loader->LoadScene("Game", [&] { ++secondCalls; }));
    EXPECT_TRUE(overlay->blocksRaycasts);

    // Follow the timeline frame by frame: covered after 0.5 s, the callback, 0.1 s, 0.5 s uncover.
    double start = engine->time().UnscaledElapsed();
    // -1 means not seen yet, so a stage that never happens fails its check below. Times are read
    // after a frame has run and can be late by that frame, which the 0.05 tolerances allow for.
    double coveredAt = -1, callbackAt = -1, doneAt = -1;
    bool refusedWhileUncovering = false;
    for (int i = 0; i < 200 && doneAt < 0; ++i) {
        Frames(1);
        double t = engine->time().UnscaledElapsed() - start;
        if (coveredAt < 0 && overlay->Alpha() >= 1.0f) coveredAt = t;
        if (callbackAt < 0 && calls == 1) callbackAt = t;
        // After the callback, an alpha strictly between 0 and 1 can only be the uncovering. The
        // flag ends the attempts after the first refusal.
        if (callbackAt >= 0 && overlay->Alpha() < 1.0f && overlay->Alpha() > 0.0f && !refusedWhileUncovering)
            refusedWhileUncovering = !loader->LoadScene("Game", {});
        if (!loader->IsLoading()) doneAt = t;
    }
    EXPECT_NEAR(coveredAt, 0.5, 0.05);
    EXPECT_GT(callbackAt, coveredAt);
    EXPECT_FLOAT_EQ(alphaAtCallback, 1.0f) << "the callback runs before the uncovering starts";
    // Hold plus uncover, 0.1 + 0.5, counted from the callback so that the time spent loading the
    // scene does not enter.
    EXPECT_NEAR(doneAt - callbackAt, 0.6, 0.05);
    EXPECT_TRUE(refusedWhileUncovering);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(overlay->Alpha(), 0.0f);
    EXPECT_FALSE(overlay->blocksRaycasts);
    EXPECT_EQ(engine->ActiveScene().Name(), "Game");
    EXPECT_TRUE(loader->LoadScene("Game", {})) << "accepted once the routine ended";
}

TEST_F(SceneFlowTest, SplashShowsProgressThenFadesOverTheNewScene) {
    ASSERT_TRUE(Scenes().LoadScene("Splash"));
    SplashScreen* splash = engine->FindObjectOfType<SplashScreen>();
    ASSERT_NE(splash, nullptr);
    engine::Slider* slider = splash->slider;
    engine::CanvasGroup* overlay = splash->canvasGroup;
    float last = 0.0f;
    int framesToSwitch = 0;
    // The limit of 100 frames ends the loop when the switch never comes; the assertion after it
    // then reports that.
    while (engine->ActiveScene().Name() != "Game" && framesToSwitch < 100) {
        Frames(1);
        ++framesToSwitch;
        EXPECT_GE(slider->Value(), last);
        EXPECT_LE(slider->Value(), 1.0f);
        last = slider->Value();
    }
    ASSERT_EQ(engine->ActiveScene().Name(), "Game");
    // The slider is read after its own scene has been replaced, so the splash objects have to
    // outlive that scene.
    EXPECT_EQ(slider->Value(), 1.0f);
    Frames(1);
    EXPECT_NE(engine->FindObjectOfType<SplashScreen>(), nullptr) << "the overlay stays over the first frames";
    EXPECT_GT(overlay->Alpha(), 0.5f);
    Frames(31);  // 0.5 s after the switch
    EXPECT_EQ(engine->FindObjectOfType<SplashScreen>(), nullptr) << "then nothing of the splash remains";
}

TEST_F(SceneFlowTest, SplashWithoutSliderHidesIt) {
    // References in content name an object path and a component, so S/Bar#Slider is the Slider on
    // the child Bar of S.
    Write("scenes/Quiet.json", R"({"name": "Quiet", "objects": [
        {"name": "S", "components": [{"type": "CanvasGroup"},
          {"type": "SplashScreen", "sceneToOpen": "Next", "useSlider": false, "slider": "S/Bar#Slider",
           "sliderCanvasGroup": "S/Bar#CanvasGroup", "canvasGroup": "S#CanvasGroup"}],
         "children": [{"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}, {"type": "Slider"}]}]}]})");
    Write("scenes/Next.json", R"({"name": "Next", "objects": []})");
    Write("build.json", R"({"scenes": ["Quiet", "Next"]})");
    Start();
    ASSERT_TRUE(Scenes().LoadScene("Quiet"));
    SplashScreen* splash = engine->FindObjectOfType<SplashScreen>();
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->slider->gameObject().ActiveSelf());
    // Five frames are enough to open the empty scene and too few for the 0.5 s fade to end, so the
    // splash pointer can still be read below.
    Frames(5);
    EXPECT_EQ(engine->ActiveScene().Name(), "Next");
    EXPECT_FALSE(splash->slider->gameObject().ActiveSelf());
}

}  // namespace
