#pragma once
// A 540 x 960 screen with a canvas, tweens and the UI system, stepped at 60 frames per second, for the
// tests of the kit's widgets, menus, controls and pop-ups built in code.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/TouchInput.h"
#include "engine/runtime/RegisterEngineTypes.h"
#include "engine/save/SaveFile.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "kit/RegisterKitTypes.h"
#include "kit/modules/savevalue/SaveValues.h"
#include "kit/modules/score/ScoreData.h"
#include "kit/modules/sound/SoundData.h"
#include "kit/modules/sound/SoundManager.h"
#include "kit/modules/wallet/Wallet.h"

namespace uikit {

constexpr float kFrame = 1.0f / 60.0f;

class UIKitTest : public ::testing::Test {
protected:
    // Data assets outlive every scene object, as the asset store makes them: declared before the engine.
    kit::SoundData click;
    kit::Wallet wallet;
    kit::ScoreData score;
    kit::SaveValueBool music;

    engine::Engine engine;
    engine::SaveFile& save = engine.AddSystem<engine::SaveFile>(engine, ":memory:");
    engine::TweenEngine& tweens = engine.AddSystem<engine::TweenEngine>();
    engine::TouchInput& input = engine.GetOrAddSystem<engine::TouchInput>();
    engine::UISystem& ui = engine.GetOrAddSystem<engine::UISystem>(&input);
    engine::GameObject* canvas = nullptr;
    engine::LogCapture log;

    UIKitTest() {
        // Copies of live objects (answer buttons) go through the registry.
        engine::RegisterEngineTypes();
        kit::RegisterKitTypes();
        input.SetScreenSize({540, 960});
        canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>();
    }

    /// A sound module with a click sound; its plays are recorded by the returned mixer.
    engine::AudioMixer& Sound() {
        auto& mixer = engine.AddSystem<engine::AudioMixer>(BALLSTREAM_SOURCE_DIR "/content");
        engine::GameObject* g = engine.CreateObject("Sound");
        auto* sound = g->AddComponent<kit::SoundManager>();
        sound->sfxAudioSource = g->AddComponent<engine::AudioSource>();
        click.clip.path = "sounds/click.wav";
        click.randomPitch = false;
        sound->click = &click;
        sound->Setup(nullptr);
        return mixer;
    }

    /// An element with a layout rectangle under `parent` (the canvas when null), canvas units.
    engine::GameObject* Element(const std::string& name, engine::GameObject* parent = nullptr,
                                engine::Vector2 position = {0, 0}, engine::Vector2 size = {100, 100}) {
        engine::GameObject* g = engine.CreateObject(name, &(parent ? parent : canvas)->transform());
        auto* rt = g->AddComponent<engine::RectTransform>();
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return g;
    }
    /// An element with an image and a push button.
    engine::GameObject* ButtonObject(const std::string& name, engine::GameObject* parent = nullptr,
                                     engine::Vector2 position = {0, 0}, engine::Vector2 size = {200, 100}) {
        engine::GameObject* g = Element(name, parent, position, size);
        g->AddComponent<engine::Image>();
        g->AddComponent<engine::Button>();
        return g;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    /// Whole frames until `seconds` of real time have passed.
    void Run(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
    /// A finger down and up at a screen point (pixels from the bottom-left), a frame each.
    void Tap(engine::Vector2 pixels) {
        input.InjectFingerDown(1, pixels);
        Frames(1);
        input.InjectFingerUp(1, pixels);
        Frames(1);
    }
    /// The screen centre of an element, pixels.
    engine::Vector2 Centre(engine::GameObject* g) {
        return g->GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }
};

}  // namespace uikit
