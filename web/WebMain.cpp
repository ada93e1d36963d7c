// ballstream for the web: the game on the page's canvas. The page (shell.html) lays the canvas out in
// portrait; this file starts the game once the saves are loaded from the browser's storage and then
// runs one engine step and one drawing per animation frame, at a resolution the frames can afford.
// When the browser takes the WebGL context away the game runs on undrawn, and draws again from
// nothing once the context is back.
//
// The address may choose the first scene: ballstream.html?scene=Demo; ?dev=1 offers the developer's
// tools. The inspector's build of the page (BALLSTREAM_INSPECTOR, which the page loads for
// ?inspect=1) opens the inspector over the game.
#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/ContentTypes.h"
#include "engine/audio/AudioMixer.h"
#include "engine/backends/ResolutionGovernor.h"
#include "engine/backends/gl/GLRenderer.h"
#include "engine/backends/gl/OffscreenTarget.h"
#include "engine/backends/gl/UIOverlay.h"
#include "engine/backends/sdl/SdlAudioOutput.h"
#include "engine/backends/web/WebCanvas.h"
#include "engine/backends/web/WebPlatform.h"
#include "engine/backends/web/WebStorage.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/TouchInput.h"
#include "engine/render/Font.h"
#include "engine/runtime/Runtime.h"
#include "web/GameProbe.h"
#ifdef BALLSTREAM_INSPECTOR
#include "engine/backends/inspector/Inspector.h"
#include "engine/backends/inspector/OverlayTimer.h"
#include "engine/content/AssetStore.h"
#include "game/ballsystem/BallManager.h"
#include "web/InspectorPage.h"
#endif

extern "C" void web_keep_sound_library();  // web/SoundLibrary.js

namespace {

constexpr const char* kSaveFolder = "/save";
constexpr double kPersistSeconds = 0.25;  // how often the storage looks for a committed save
constexpr int kShownErrors = 8;           // logged errors a failed start shows on the page
// The parts of StartPart, 0 first.
constexpr int kLastStartPart = 9 + app::kTypeRegistrationParts + engine::kRuntimeInstallParts;
constexpr int kMostRehearsalFrames = 60;  // a frame is shown after this many even if the GPU lags
// Real time an animation frame gives a scene being built before the rest waits for the next one:
// well under the 50 ms a browser counts as a long task, on a phone four times slower too.
constexpr double kLoadSecondsPerFrame = 0.006;

// clang-format off
EM_JS(char*, web_query_scene, (), {
    var scene = new URLSearchParams(window.location.search).get("scene") || "";
    var n = lengthBytesUTF8(scene) + 1;
    var p = _malloc(n);
    stringToUTF8(scene, p, n);
    return p;
});

// The page is a player's build: its developer's tools (shortcut keys, Settings > DEVELOPER) come only
// with ?dev=1.
EM_JS(int, web_query_dev, (), {
    return new URLSearchParams(window.location.search).get("dev") === "1" ? 1 : 0;
});

EM_JS(void, web_report_failure, (const char* message), {
    var text = UTF8ToString(message);
    if (Module.onGameFailed) Module.onGameFailed(text);
});

EM_JS(void, web_first_frame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});
// clang-format on

struct WebGame {
    engine::WebStorage storage;
    engine::WebCanvas canvas;
    engine::GLRenderer renderer;
    engine::UIOverlay ui;
#ifdef BALLSTREAM_INSPECTOR
    engine::OverlayTimer timedUi{ui};
    std::unique_ptr<engine::Inspector> inspector;
    std::unique_ptr<web::InspectorPage> inspectorPage;
#endif
    engine::ResolutionGovernor resolution;
    engine::SdlAudioOutput audio;
    std::unique_ptr<engine::Engine> engine;
    engine::RuntimeOptions runtimeOptions;
    sqlite3* warmDb = nullptr;
    engine::AudioMixer* mixer = nullptr;
    int startPart = 0;                             // the next part of the start (StartPart)
    std::unique_ptr<engine::LogCapture> startLog;  // what the start logs, shown if it fails
    double startBegin = 0.0;
    bool started = false;
    bool soundWanted = false;  // a touch came: open the sound device (at once, or when started)
    bool soundOpen = false;
    bool failed = false;
    bool firstFrameShown = false;
    // The first frame of each scene is drawn unseen first (the rehearsal), and frames are shown once
    // the GPU has done that drawing: what a scene's first drawing costs the GPU (uploads, shader
    // pipelines) is then not waited for by the page, which on software drawing reads every shown
    // frame back and waits for all GPU work queued before it.
    bool rehearse = true;
    std::unique_ptr<engine::OffscreenTarget> rehearsal = std::make_unique<engine::OffscreenTarget>();
    GLsync rehearsed = nullptr;
    int rehearsalFrames = 0;
    double mainMs = 0.0;
    double lastFrame = 0.0;
    double lastPersist = 0.0;

    // Stops the game; the page shows `message` under the errors logged while starting (a broken
    // content file names itself and its line there), as a terminal shows them on the desktop.
    void Fail(const std::string& message) {
        failed = true;
        std::fprintf(stderr, "ballstream: %s\n", message.c_str());
        std::string shown;
        int lines = 0;
        for (const engine::LogCapture::Line& line : startLog->Lines())
            if (line.level == engine::LogLevel::Error && lines++ < kShownErrors)
                shown += engine::Log::StripTags(line.text) + "\n";
        shown += message;
        web_report_failure(shown.c_str());
        emscripten_cancel_main_loop();
    }

    // The start, a part per animation frame so that no part holds the page for long: the context;
    // every shader asked for; the types, a layer a part, while the GPU compiles; the overlay shaders;
    // the mesh shaders; the default font; SQLite's code run once (WarmSaveCode); the engine's systems
    // in parts; the first scene. False until the last part has run. The sound device waits for the
    // first touch (OpenSound).
    bool StartPart() {
        if (startPart == 0) {
            startBegin = emscripten_get_now();
            startLog = std::make_unique<engine::LogCapture>();
        }
        constexpr int programs = 1, types = 2, overlay = types + app::kTypeRegistrationParts,
                      meshes = overlay + 1, font = meshes + 1, saveCode = font + 1,
                      runtime = saveCode + kSaveCodeParts, scene = runtime + engine::kRuntimeInstallParts;
        static_assert(scene == kLastStartPart);
        if (startPart == 0) {
            OpenDisplay();
        } else if (startPart == programs) {
            renderer.StartPrograms();
        } else if (startPart < overlay) {
            app::RegisterTypesPart(startPart - types);
        } else if (startPart == overlay) {
            PrepareOverlay();
        } else if (startPart == meshes) {
            PrepareMeshes();
        } else if (startPart == font) {
            engine::Font::Get();  // the default face, which the first frame draws with
        } else if (startPart < runtime) {
            WarmSaveCode(startPart - saveCode);
        } else if (startPart < scene) {
            if (startPart == runtime && !storage.Loaded()) return false;  // the saves must be in place first
            MakeEngine(startPart - runtime);
        } else {
            OpenFirstScene();
        }
        if (failed) return false;
        if (++startPart <= kLastStartPart) return false;
#ifdef BALLSTREAM_INSPECTOR
        // Over the game's own UI, open from the start: the page was asked for it.
        inspector = std::make_unique<engine::Inspector>(*engine, *engine->GetSystem<engine::AssetStore>());
        inspector->AttachSurface([this] { return canvas.CssSize(); }, true);
        inspector->SetLiveBalls([] {
            game::BallManager* balls = game::BallManager::Instance();
            return balls ? balls->AllBalls().size() : size_t{0};
        });
        auto& assets = *engine->GetSystem<engine::AssetStore>();
        inspectorPage = std::make_unique<web::InspectorPage>(*inspector, *engine, assets.Registry());
        canvas.SetInputFilter(inspectorPage.get());
        renderer.AddOverlay(inspector.get());
        inspector->SetOpen(true);
#endif
        started = true;
        startLog.reset();
        if (soundWanted) OpenSound();
        web::GameProbe::Attach(engine.get(), &storage);
        web::GameProbe::AttachDisplay(&canvas, &renderer, &resolution);
        web::GameProbe::RecordStart(mainMs, startBegin, emscripten_get_now());
        lastFrame = lastPersist = emscripten_get_now();
        return true;
    }

    void OpenDisplay() {
        std::string error;
        if (!canvas.Open("#canvas", &error)) return Fail(error);
        // Sized before any shader is asked for: the browser reads the resized canvas back when it next
        // shows the page, and that read waits for all the GPU's queued work.
        canvas.FollowPageSize(resolution.Ratio(engine::WebCanvas::DevicePixelRatio()));
    }

    void PrepareOverlay() {
        std::string error;
        if (!renderer.Init(&error)) return Fail(error);
#ifdef BALLSTREAM_INSPECTOR
        renderer.AddOverlay(&timedUi);
#else
        renderer.AddOverlay(&ui);
#endif
    }

    // A browser compiles each function of the game's code on its first call, and opening the save
    // file runs much of SQLite for the first time: the same kinds of statements on a database in
    // memory, in kSaveCodeParts frames before it, split that cost over several frames.
    static constexpr int kSaveCodeParts = 4;
    void WarmSaveCode(int part) {
        static constexpr const char* kStatements[kSaveCodeParts] = {
            nullptr,  // opening alone
            "SELECT name FROM sqlite_master WHERE type = 'table';",
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
            "CREATE TABLE entries (space INTEGER NOT NULL, key TEXT NOT NULL, kind INTEGER NOT NULL,"
            " value NOT NULL, PRIMARY KEY (space, key)) WITHOUT ROWID; PRAGMA table_info(entries);",
            "BEGIN IMMEDIATE; ROLLBACK; PRAGMA quick_check; SELECT space, key, kind, value FROM entries;"};
        if (part == 0 && sqlite3_open(":memory:", &warmDb) != SQLITE_OK) {
            sqlite3_close(warmDb);
            warmDb = nullptr;
        }
        if (!warmDb) return;
        if (kStatements[part]) sqlite3_exec(warmDb, kStatements[part], nullptr, nullptr, nullptr);
        if (part == kSaveCodeParts - 1) {
            sqlite3_close(warmDb);
            warmDb = nullptr;
        }
    }

    void PrepareMeshes() {
        std::string error;
        if (!renderer.PrepareMeshPrograms(&error))
            engine::Log::Error("Renderer: " + error + "; meshes are not drawn");
    }

    // The engine and its systems in engine::kRuntimeInstallParts parts (0 first).
    void MakeEngine(int part) {
        if (part == 0) {
            if (!storage.LastError().empty())
                engine::Log::Warning(storage.LastError() + "; saves last this visit only");
            engine = std::make_unique<engine::Engine>();
            engine->SetPlatform(std::make_unique<engine::WebPlatform>());
            runtimeOptions.contentDir = BALLSTREAM_CONTENT_DIR;
            runtimeOptions.savePath = std::string(kSaveFolder) + "/save.db";
            runtimeOptions.screenSize = canvas.DrawableSize();
            runtimeOptions.developerTools = web_query_dev() != 0;
        }
        engine::InstallRuntimePart(*engine, runtimeOptions, part);
        if (part < engine::kRuntimeInstallParts - 1) return;
        engine->time().SetTargetFrameRate(60);
        // Scenes loaded from here on are built a part per animation frame, as the start is.
        engine->SetFrameBudget(kLoadSecondsPerFrame);
        engine->GetSystem<engine::SceneManager>()->SceneLoaded.Add(
            [this](engine::Scene&) { rehearse = true; });
        canvas.Attach(*engine, *engine->GetSystem<engine::TouchInput>());

        // The save file commits on focus loss and quit (it subscribed first); the storage then writes
        // the folder out at once, since a hidden page may get no further frames.
        engine->FocusChanged.Add([this](bool) { storage.Persist(); });
        engine->Quitting.Add([this] { storage.Persist(); });
    }

    // Sound: a browser plays none before the page's first touch, so the device (the browser's audio
    // context, slow to make) is opened then, from the touch's own handler as iOS wants it; until then
    // the mixer plays time forward silently, and it streams into the device's ring from then on.
    void OpenSound() {
        soundWanted = true;
        if (!started || soundOpen) return;
        soundOpen = true;
        mixer = engine->GetSystem<engine::AudioMixer>();
        if (!mixer) return;
        std::string error;
        if (audio.Open([this](float* out, int frames) { mixer->Pull(out, frames); }, mixer->SampleRate(),
                       &error)) {
            mixer->SetSampleRate(audio.SampleRate());
            mixer->SetStreaming(true);
        } else {
            engine::Log::Warning(error + "; running without sound");
        }
    }

    void OpenFirstScene() {
        auto& scenes = *engine->GetSystem<engine::SceneManager>();
        char* query = web_query_scene();
        std::string scene(query);
        free(query);
        if (!scene.empty()) {
            if (!scenes.LoadScene(scene)) Fail("cannot load scene \"" + scene + "\"");
        } else if (scenes.SceneCountInBuild() > 0 && !scenes.LoadScene(0)) {
            Fail("cannot load the first scene of the build list");
        }
    }

    // True while the frame is not to be shown: it was drawn unseen as a scene's rehearsal, or the GPU
    // is still busy with the last rehearsal.
    bool Rehearsing() {
        if (canvas.ContextLost() || !renderer.IsReady()) return false;
        if (rehearsed) {
            const GLenum status = glClientWaitSync(rehearsed, 0, 0);
            if (status == GL_TIMEOUT_EXPIRED && ++rehearsalFrames < kMostRehearsalFrames) return true;
            glDeleteSync(rehearsed);
            rehearsed = nullptr;
            return false;
        }
        if (!rehearse) return false;
        rehearse = false;
        const engine::Vector2 size = canvas.DrawableSize();
        const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        std::string error;
        if ((rehearsal->Width() != w || rehearsal->Height() != h) && !rehearsal->Create(w, h, &error)) {
            engine::Log::Warning("web: no rehearsal of the first frame: " + error);
            return false;
        }
        rehearsal->Bind();
        renderer.Render(*engine, w, h);
        engine::OffscreenTarget::BindDefault();
        rehearsed = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
        rehearsalFrames = 0;
        return true;
    }

    // The lost context took the rehearsal's framebuffer and fence with it: their names may come back
    // for new objects, so they are dropped unfreed, and the restored context's first frame rehearses.
    void ForgetRehearsal() {
        (void)rehearsal.release();
        rehearsal = std::make_unique<engine::OffscreenTarget>();
        rehearsed = nullptr;
        rehearse = true;
    }

    // Draws the frame; false while there is no context to draw on. The renderer forgets the lost
    // context's objects at once and makes its own anew once the context is back.
    bool Draw() {
        if (canvas.ContextLost()) {
            if (renderer.IsReady()) {
                engine::Log::Warning(
                    "web: the WebGL context was lost; the game runs on undrawn until it is back");
                renderer.ContextLost();
                ForgetRehearsal();
#ifdef BALLSTREAM_INSPECTOR
                if (inspector) inspector->ContextLost();
#endif
            }
            return false;
        }
        if (canvas.TakeRestored()) {
            if (renderer.IsReady()) {  // lost and back between two frames
                renderer.ContextLost();
                ForgetRehearsal();
            }
            std::string error;
            if (!renderer.Init(&error)) {
                engine::Log::Error("web: the restored WebGL context cannot draw: " + error);
                return false;
            }
            engine::Log::Info("web: the WebGL context is back; drawing again");
        }
        if (!renderer.IsReady()) return false;
        engine::Vector2 size = canvas.DrawableSize();
        renderer.Render(*engine, static_cast<int>(size.x), static_cast<int>(size.y));
        return true;
    }

    void Frame() {
        if (failed) return;
        // The start's parts each have an animation frame of their own, the last one too.
        if (!started) {
            StartPart();
            return;
        }
        double begin = emscripten_get_now();
        double interval = begin - lastFrame;
        lastFrame = begin;
        canvas.FollowPageSize(resolution.Ratio(engine::WebCanvas::DevicePixelRatio()));
#ifdef BALLSTREAM_INSPECTOR
        // The inspector's time controls decide the game's step; closed, it is the real one.
        float step = static_cast<float>(interval / 1000.0);
        const bool open = inspector->IsOpen();
        const long allocationsBefore = open ? web::InspectorPage::Allocations() : 0;
        if (inspector->GameStep(step, step)) engine->Step(step);
        const long allocations = open ? web::InspectorPage::Allocations() - allocationsBefore : 0;
        timedUi.SetTiming(open);
#else
        engine->Step(static_cast<float>(interval / 1000.0));
#endif
        double stepped = emscripten_get_now();
        // A frame suspended part-way (a scene being built) is not drawn, nor is a rehearsal shown:
        // the canvas keeps the last frame shown.
        if (!engine->FrameSuspended() && !Rehearsing() && Draw()) {
            double end = emscripten_get_now();
            resolution.Frame(interval, stepped - begin);
#ifdef BALLSTREAM_INSPECTOR
            if (open)
                inspector->RecordFrame(stepped - begin, timedUi.LastMilliseconds(),
                                       end - stepped - timedUi.LastMilliseconds(), allocations);
#endif
            web::GameProbe::RecordFrame(stepped - begin, end - begin, interval);
            if (!firstFrameShown) {
                firstFrameShown = true;
                web_first_frame();
            }
        }
        double end = emscripten_get_now();
        if (end - lastPersist >= kPersistSeconds * 1000.0) {
            lastPersist = end;
            storage.Persist();
        }
    }
};

WebGame* s_game = nullptr;

void Tick() {
    s_game->Frame();
}

}  // namespace

/// The page's first touch, click or key: the sound device opens (web/shell.html calls it).
extern "C" EMSCRIPTEN_KEEPALIVE void ballstream_open_sound() {
    if (s_game && !s_game->failed) s_game->OpenSound();
}

int main() {
    // Lives for the whole visit: the page never returns from the game.
    web_keep_sound_library();
    s_game = new WebGame();
    s_game->mainMs = emscripten_get_now();
    s_game->storage.Mount(kSaveFolder);
    // 0: one frame per animation frame of the browser (the display's rate).
    emscripten_set_main_loop(Tick, 0, false);
    return 0;
}
