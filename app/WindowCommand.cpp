#include "app/WindowCommand.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/ContentTypes.h"
#include "app/DeveloperTools.h"
#include "app/LeakCheck.h"
#include "app/OutputChecks.h"
#include "app/ReplayOrigin.h"
#include "app/StartupClock.h"
#include "app/StateDump.h"
#include "app/WindowSizeFile.h"
#include "engine/audio/AudioMixer.h"
#include "engine/backends/gl/GLRenderer.h"
#include "engine/backends/gl/UIOverlay.h"
#include "engine/backends/inspector/Inspector.h"
#include "engine/backends/inspector/OverlayTimer.h"
#include "engine/backends/sdl/SdlAudioOutput.h"
#include "engine/backends/sdl/SdlPlatform.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/backends/sdl/TouchInputSink.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScriptFeed.h"
#include "engine/input/TouchInput.h"
#include "engine/render/FontCache.h"
#include "engine/runtime/ContentWatcher.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/StandardFileChecks.h"
#include "engine/save/SaveFile.h"
#include "game/autoplay/FrameDriver.h"
#include "game/ballsystem/BallManager.h"

// The allocation counter linked into the executable (the one tests use): every heap allocation.
long AllocationCount();

namespace app {

namespace {

// The window's input put the way an input script puts it, so that a recorder sees it on its way in and
// a replay feeds the same calls to the touch input.
class ScriptedWindowInput final : public engine::InputSink {
public:
    explicit ScriptedWindowInput(engine::InputScript::Sink& sink) : _sink(&sink) {}
    void MouseMove(const engine::Vector2& pixels) override { _sink->MouseMove(pixels); }
    void MouseLeave() override { _sink->MouseLeave(); }
    void MouseButton(int button, bool down) override {
        std::string key = button == 0 ? "Mouse0" : button == 1 ? "Mouse1" : "Mouse2";
        down ? _sink->KeyDown(key) : _sink->KeyUp(key);
    }
    void FingerDown(int index, const engine::Vector2& p) override {
        _sink->Finger(index, engine::FingerPhase::Down, p);
    }
    void FingerMove(int index, const engine::Vector2& p) override {
        _sink->Finger(index, engine::FingerPhase::Move, p);
    }
    void FingerUp(int index, const engine::Vector2& p) override {
        _sink->Finger(index, engine::FingerPhase::Up, p);
    }
    void Key(const std::string& name, bool down) override {
        std::string key = engine::TouchInputSink::EngineKeyName(name);
        if (key.empty()) return;
        down ? _sink->KeyDown(key) : _sink->KeyUp(key);
    }
    void Resized(const engine::Vector2& drawable) override {
        if (drawable.x >= 1.0f && drawable.y >= 1.0f) _sink->ScreenSize(drawable);
    }

private:
    engine::InputScript::Sink* _sink;
};

}  // namespace

int RunWindowCommand(CommandLine& cl, game::FrameDriver* driver, const std::vector<std::string>& extraFlags) {
    std::vector<std::string> known = {"scene",        "seconds",    "content",  "save", "analytics",
                                      "seed",         "screenshot", "record",   "dump", "hash",
                                      "startup-time", "watch",      "no-watch", "dev"};
    known.insert(known.end(), extraFlags.begin(), extraFlags.end());
    cl.RejectUnknown(known);
    double seconds = cl.GetNumber("seconds", -1.0);
    if (cl.Has("seconds") && seconds < 0) cl.errors.push_back("--seconds must be 0 or more");
    if (cl.Has("watch") && cl.Has("no-watch"))
        cl.errors.push_back("--watch and --no-watch cannot both be given");
    std::string content = cl.GetFolder("content", BALLSTREAM_CONTENT_DIR);
    for (const char* output : {"screenshot", "dump", "record", "analytics"}) cl.GetOutputFile(output);
    if (cl.PrintErrors()) return 2;

    // What needs no window is made on a helper thread while SDL opens the window and its GL context
    // (most of that time goes to loading the GL driver): the content types, the engine and its systems
    // (the save opened, the build list read) and the default font's glyphs. Nothing here reaches them
    // before the join; the screen size is the window's, set once it is known.
    engine::SdlWindow window;
    std::unique_ptr<engine::Engine> engine;
    const unsigned long long seed = cl.Has("seed")
                                        ? static_cast<unsigned long long>(cl.GetNumber("seed", 0.0))
                                        : engine::RuntimeOptions{}.seed;
    std::thread loader([&] {
        RegisterAllTypes();
        engine = std::make_unique<engine::Engine>();
        engine->SetPlatform(std::make_unique<engine::SdlPlatform>());
        engine::RuntimeOptions options;
        options.contentDir = content;
        options.savePath = cl.Get("save", engine::SaveFile::DefaultPath());
        options.analyticsPath = cl.Get("analytics");
        options.developerTools = DeveloperToolsWanted(cl);
        options.seed = seed;
        engine::InstallRuntime(*engine, options);
        engine::LoadFont("");
    });

    std::string error;
    // The window opens at the size the player left it at, or the largest portrait size the display
    // has room for (540 x 960 was a third of a 1080p screen).
    const std::string sizeFile = WindowSizePath(cl.Get("save", engine::SaveFile::DefaultPath()));
    engine::WindowSettings ws;
    const engine::PortraitSize remembered = ReadWindowSize(sizeFile);
    ws.fitDisplay = true;
    ws.width = remembered.width;
    ws.height = remembered.height;
    const bool windowOpen = window.Open(ws, &error);
    loader.join();
    if (!windowOpen) {
        std::fprintf(stderr, "ballstream: %s\n", error.c_str());
        if (window.NoDisplayFound())
            std::fprintf(stderr, "ballstream: to play without a window, use \"ballstream %s --headless\"\n",
                         cl.command.c_str());
        return 1;
    }
    engine->GetSystem<engine::TouchInput>()->SetScreenSize(window.DrawableSize());

    // Sound: the mixer streams ahead into its ring; the device drains it on SDL's audio thread. The
    // device opens on a helper thread while the first frame is made (a missing one takes ALSA 100 ms
    // to give up on); until it is open, sounds play on silently in time, as headless.
    engine::SdlAudioOutput audio;
    engine::AudioMixer* mixer = engine->GetSystem<engine::AudioMixer>();
    bool audioOpening = mixer != nullptr;
    if (mixer)
        audio.BeginOpen([mixer](float* out, int frames) { mixer->Pull(out, frames); }, mixer->SampleRate());
    auto finishAudio = [&](bool wait) {
        if (!audioOpening || (!wait && audio.IsOpening())) return;
        audioOpening = false;
        std::string audioError;
        if (audio.FinishOpen(&audioError)) {
            mixer->SetSampleRate(audio.SampleRate());
            mixer->SetStreaming(true);
        } else {
            engine::Log::Warning(audioError + "; running without sound");
        }
    };

    engine::GLRenderer renderer;
    if (!renderer.Init(&error)) {
        std::fprintf(stderr, "ballstream: %s\n", error.c_str());
        return 1;
    }
    engine::UIOverlay ui;
    engine::OverlayTimer timedUi(ui);
    renderer.AddOverlay(&timedUi);
    auto& assets = *engine->GetSystem<engine::AssetStore>();
    engine::Inspector inspector(*engine, assets);
    inspector.Attach(window.Handle(), window.GLContext(), window.IsGLES());
    inspector.SetLiveBalls([] {
        game::BallManager* balls = game::BallManager::Instance();
        return balls ? balls->AllBalls().size() : size_t{0};
    });
    renderer.AddOverlay(&inspector);
    // F1 reaches the inspector only where the developer's tools are offered.
    if (engine->DeveloperTools())
        window.SetEventFilter([&inspector](const SDL_Event& e) { return inspector.HandleEvent(e); });
    if (!cl.Has("no-watch")) {
        auto& watcher = engine->AddSystem<engine::ContentWatcher>(
            assets, *engine->GetSystem<engine::SceneManager>(), engine::StandardFileChecks());
        if (!watcher.Start(&error)) engine::Log::Warning(error);
    }
    if (driver) driver->SceneLoading(*engine);
    engine->time().SetTargetFrameRate(60);

    // Recording sends the window's input through the recorder and the feed a replay uses.
    auto& touch = *engine->GetSystem<engine::TouchInput>();
    engine::TouchInputSink input(touch);
    engine::InputScriptFeed feed(touch);
    std::optional<engine::InputRecorder> recorder;
    std::optional<ScriptedWindowInput> recorded;
    auto& scenes = *engine->GetSystem<engine::SceneManager>();
    if (cl.Has("record")) {
        recorder.emplace(*engine, touch.ScreenSize(), &feed);
        recorder->SetOrigin(
            ReplayOrigin::Of(*engine, content, seed, cl.Get("scene", scenes.SceneNameAt(0))).ToJson());
        recorded.emplace(*recorder);
        window.SetInputSink(&*recorded);
    } else {
        window.SetInputSink(&input);
    }

    if (cl.Has("scene")) {
        if (!scenes.LoadScene(cl.Get("scene"))) {
            std::fprintf(stderr, "ballstream: cannot load scene \"%s\"\n", cl.Get("scene").c_str());
            return 1;
        }
    } else if (scenes.SceneCountInBuild() > 0 && !scenes.LoadScene(0)) {
        std::fprintf(stderr, "ballstream: cannot load the first scene of the build list\n");
        return 1;
    }

    int status = 0;
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now(), last = start;
    bool running = true, driverDone = false, firstFrame = true;
    while (running) {
        finishAudio(false);
        running = window.PumpEvents(*engine);
        // The driver's fingers go where a recording's would, so a recorded autoplay replays.
        if (running && driver && !driverDone) {
            engine::InputScript::Sink& sink =
                recorder ? static_cast<engine::InputScript::Sink&>(*recorder) : feed;
            driverDone = !driver->BeforeFrame(*engine, sink);
        }
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // The inspector's time controls decide the game's step; closed, it is the real one.
        float step = dt;
        const long allocationsBefore = inspector.IsOpen() ? AllocationCount() : 0;
        if (inspector.GameStep(dt, step)) {
            engine->Step(step);
            if (recorder) recorder->EndFrame(step);
        }
        auto simulated = Clock::now();
        const long allocations = inspector.IsOpen() ? AllocationCount() - allocationsBefore : 0;
        engine::Vector2 size = window.DrawableSize();
        timedUi.SetTiming(inspector.IsOpen());
        renderer.Render(*engine, static_cast<int>(size.x), static_cast<int>(size.y));
        if (inspector.IsOpen()) {
            using Ms = std::chrono::duration<double, std::milli>;
            const double drawn = Ms(Clock::now() - simulated).count();
            inspector.RecordFrame(Ms(simulated - now).count(), timedUi.LastMilliseconds(),
                                  drawn - timedUi.LastMilliseconds(), allocations);
        }
        bool timeUp = driverDone || (seconds >= 0.0 &&
                                     std::chrono::duration<double>(Clock::now() - start).count() >= seconds);
        if (timeUp && cl.Has("screenshot")) {
            std::vector<uint8_t> rgba;
            engine::GLRenderer::ReadPixels(static_cast<int>(size.x), static_cast<int>(size.y), rgba);
            if (!engine::GLRenderer::WritePng(cl.Get("screenshot"), static_cast<int>(size.x),
                                              static_cast<int>(size.y), rgba, &error)) {
                std::fprintf(stderr, "ballstream: %s\n", error.c_str());
                status = 1;
            }
        }
        // The state after the last frame, before the quit that --seconds makes.
        if ((timeUp || !running) && !WriteStateDump(*engine, cl, &error)) {
            std::fprintf(stderr, "ballstream: %s\n", error.c_str());
            status = 1;
        }
        window.Swap();
        if (firstFrame && cl.Has("startup-time")) {
            // The swap has copied the finished frame to the window: software GL draws it before then.
            std::fprintf(
                stderr,
                "ballstream: first frame presented %.1f ms after process start (%.1f ms after main)\n",
                MillisecondsSinceProcessStart(), MillisecondsSinceMain());
        }
        // The mesh shaders wait until the first frame is shown (a splash of UI needs none), but a
        // context that cannot run them still ends the run as it did before the window showed anything.
        if (firstFrame && !renderer.PrepareMeshPrograms(&error)) {
            std::fprintf(stderr, "ballstream: %s\n", error.c_str());
            status = 1;
            running = false;
        }
        firstFrame = false;
        // Without vsync, hold the target frame rate by sleeping out the rest of the frame.
        int fps = engine->time().TargetFrameRate();
        if (fps > 0) {
            auto frameEnd =
                now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
        }
        if (!running || timeUp) {
            if (driver) driver->RunEnded(*engine);
            driver = nullptr;
        }
        if (timeUp && running) {
            engine->NotifyQuit();
            running = false;
        }
    }
    window.SetInputSink(nullptr);
    const engine::Vector2 leftAt = window.WindowSize();
    std::string sizeError;
    if (!WriteWindowSize(sizeFile, {static_cast<int>(leftAt.x), static_cast<int>(leftAt.y)}, &sizeError))
        engine::Log::Warning("the window's size is not remembered: " + sizeError);
    if (recorder && !recorder->Save(cl.Get("record"), &error)) {
        std::fprintf(stderr, "ballstream: %s\n", error.c_str());
        status = 1;
    }
    if (!AnalyticsWritten(*engine)) status = 1;
    recorded.reset();
    recorder.reset();
    finishAudio(true);  // a run shorter than the opening still reports a missing device
    if (mixer) mixer->SetStreaming(false);
    audio.Close();
    window.SetEventFilter(nullptr);
    renderer.RemoveOverlay(&inspector);
    renderer.RemoveOverlay(&timedUi);
    inspector.Shutdown();
    engine.reset();
    CheckLeaksWhileDriverLoaded();
    renderer.Shutdown();
    window.Close();
    return status;
}

}  // namespace app
