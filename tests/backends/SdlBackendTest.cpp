// The SDL leaves without a display or a sound card: the dummy audio device pulls from its source,
// window key names map to the engine's, window input reaches touch input, and the platform hides and
// shows the cursor.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/backends/sdl/SdlAudioOutput.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/backends/sdl/TouchInputSink.h"
#include "engine/core/Engine.h"
#include "engine/input/TouchInput.h"
#include "support/RequireDevice.h"
#include "tests/backends/RenderTestScene.h"

using namespace engine;

TEST(SdlAudioOutputTest, OpensTheDeviceAndFillsFromTheSource) {
    SdlAudioOutput out;
    int frames = 0;
    std::string error;
    bool open = out.Open(
        [&](float* buffer, int n) {
            // Runs on SDL's thread too once the device starts; only the direct call below is checked.
            for (int i = 0; i < n * 2; ++i) buffer[i] = 0.25f;
        },
        48000, &error);
    BS_REQUIRE_DEVICE(open, "no audio device (set SDL_AUDIODRIVER=dummy): " << error);
    EXPECT_TRUE(out.IsOpen());
    EXPECT_GT(out.SampleRate(), 0);
    out.Lock();  // hold the device thread off while we drive the fill ourselves
    long long before = out.FramesPulled();
    float stream[256 * 2];
    for (float& f : stream) f = -1.0f;
    SdlAudioOutput::Callback(&out, reinterpret_cast<unsigned char*>(stream), sizeof stream);
    out.Unlock();
    frames = static_cast<int>(out.FramesPulled() - before);
    EXPECT_EQ(frames, 256);
    EXPECT_FLOAT_EQ(stream[0], 0.25f);
    EXPECT_FLOAT_EQ(stream[511], 0.25f);
    out.Close();
    EXPECT_FALSE(out.IsOpen());
}

// The window opens the device on a helper thread; the outcome is the one Open() gives, failures
// included, and closing waits for an opening still under way.
TEST(SdlAudioOutputTest, OpeningInTheBackgroundEndsAsOpenWould) {
    SdlAudioOutput out;
    EXPECT_FALSE(out.IsOpening());
    out.BeginOpen([](float* buffer, int n) { std::fill(buffer, buffer + n * 2, 0.0f); }, 48000);
    std::string error;
    bool open = out.FinishOpen(&error);
    BS_REQUIRE_DEVICE(open, "no audio device (set SDL_AUDIODRIVER=dummy): " << error);
    EXPECT_FALSE(out.IsOpening());
    EXPECT_TRUE(out.IsOpen());
    EXPECT_GT(out.SampleRate(), 0);
    EXPECT_TRUE(out.FinishOpen()) << "asked again, it tells whether the device is open";

    out.BeginOpen(nullptr, 48000);  // reopening closes first
    out.Close();                    // at once, while the helper may still be opening
    EXPECT_FALSE(out.IsOpen());
    EXPECT_FALSE(out.IsOpening());

    // A driver that does not exist fails on the helper thread; the reason comes back to the caller.
    const char* was = std::getenv("SDL_AUDIODRIVER");
    std::string previous = was ? was : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    out.BeginOpen(nullptr, 48000);
    error.clear();
    EXPECT_FALSE(out.FinishOpen(&error));
    EXPECT_NE(error.find("audio: SDL audio did not start"), std::string::npos) << error;
    EXPECT_FALSE(out.IsOpen());
    if (was)
        ::setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
}

// The mixer and the device's thread together, as in the window: the game steps, starts one-shots and
// holds and releases the sound while the device drains the ring on its own thread. Built with the
// thread sanitizer, this is the run that shows whether anything but the ring is shared.
TEST(SdlAudioOutputTest, TheDeviceDrainsTheMixerWhileTheGamePlays) {
    Engine engine;
    auto& mixer = engine.AddSystem<AudioMixer>(BALLSTREAM_SOURCE_DIR "/content", 48000);
    mixer.AddClip("tone", AudioClip::FromSamples(std::vector<float>(4800, 0.5f), 1, 48000, "tone"));
    auto* loop = engine.CreateObject("Loop")->AddComponent<AudioSource>();
    loop->clip = {"tone"};
    loop->loop = true;
    auto* shots = engine.CreateObject("Shots")->AddComponent<AudioSource>();

    std::atomic<float> loudest{0.0f};
    SdlAudioOutput out;
    std::string error;
    const bool open = out.Open(
        [&](float* buffer, int frames) {
            mixer.Pull(buffer, frames);
            float peak = loudest.load(std::memory_order_relaxed);
            for (int i = 0; i < frames * 2; ++i) peak = std::max(peak, std::abs(buffer[i]));
            loudest.store(peak, std::memory_order_relaxed);
        },
        48000, &error);
    BS_REQUIRE_DEVICE(open, "no audio device (set SDL_AUDIODRIVER=dummy): " << error);
    mixer.SetSampleRate(out.SampleRate());
    mixer.SetStreaming(true);
    loop->Play();

    // Steps simulated frames until the device has pulled a few of its buffers (it runs in real time).
    const long long start = out.FramesPulled();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int frame = 0;
    while (out.FramesPulled() - start < 4 * 4096 && std::chrono::steady_clock::now() < deadline) {
        if (frame % 7 == 0) shots->PlayOneShot({"tone"});
        if (frame % 50 == 0) mixer.SetHeld((frame / 50) % 2 == 1);
        engine.Step(1.0f / 60.0f);
        ++frame;
    }
    mixer.SetHeld(false);
    out.Close();
    EXPECT_GE(out.FramesPulled() - start, 4 * 4096) << "the device kept pulling";
    EXPECT_GT(loudest.load(), 0.25f) << "and heard the mix";
}

TEST(SdlAudioOutputTest, SilenceWithoutASource) {
    SdlAudioOutput out;
    float stream[64];
    for (float& f : stream) f = 1.0f;
    SdlAudioOutput::Callback(&out, reinterpret_cast<unsigned char*>(stream), sizeof stream);
    for (float f : stream) EXPECT_EQ(f, 0.0f);
}

TEST(TouchInputSinkTest, KeyNamesMapToTheEngines) {
    const std::pair<const char*, const char*> cases[] = {{"Left Shift", "LeftShift"},
                                                         {"Right Shift", "RightShift"},
                                                         {"Up", "UpArrow"},
                                                         {"Down", "DownArrow"},
                                                         {"Space", "Space"},
                                                         {"S", "S"},
                                                         {"g", "G"},
                                                         {"Return", "Enter"},
                                                         {"Left Ctrl", "LeftControl"},
                                                         {"Escape", "Escape"},
                                                         {"F13", ""},
                                                         {"AudioPlay", ""}};
    for (auto& [sdl, expected] : cases) EXPECT_EQ(TouchInputSink::EngineKeyName(sdl), expected) << sdl;
}

TEST(TouchInputSinkTest, WindowInputReachesTouchInput) {
    Engine engine;
    auto& input = engine.AddSystem<TouchInput>();
    TouchInputSink sink(input);
    sink.Resized({540, 960});
    EXPECT_EQ(input.ScreenSize(), Vector2(540, 960));
    sink.MouseMove({100, 200});
    sink.MouseButton(0, true);
    sink.Key("Left Shift", true);
    sink.FingerDown(3, {300, 400});
    engine.Step(1.0f / 60.0f);
    ASSERT_NE(input.GetFinger(0), nullptr);  // the mouse is finger 0
    EXPECT_NE(input.GetFinger(3), nullptr);
    EXPECT_TRUE(input.GetKey(Key::LeftShift));
    sink.MouseButton(0, false);
    sink.FingerUp(3, {300, 400});
    sink.Key("F13", true);  // unknown to the engine: dropped without a complaint
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(input.GetFinger(0), nullptr);
    EXPECT_EQ(input.GetFinger(3), nullptr);
}

TEST(SdlPlatformTest, HidesAndShowsTheSystemCursor) {
    std::string error;
    BS_REQUIRE_DEVICE(testing_render::SharedRenderer(&error) != nullptr, "no video: " << error);
    SdlPlatform platform;
    platform.SetCursorVisible(false);
    EXPECT_FALSE(platform.CursorVisible());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    platform.SetCursorVisible(true);
    EXPECT_TRUE(platform.CursorVisible());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}
