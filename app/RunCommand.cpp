#include "app/RunCommand.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/ContentTypes.h"
#include "app/Screenshot.h"
#include "engine/content/AssetStore.h"
#include "engine/content/InputScript.h"
#include "engine/content/ObjectWriter.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputScriptFeed.h"
#include "engine/input/TouchInput.h"
#include "engine/runtime/Runtime.h"
#include "engine/save/SaveFile.h"

namespace app {

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "ballstream: %s\n", message.c_str());
    return 1;
}

}  // namespace

int RunHeadlessCommand(CommandLine& cl) {
    cl.RejectUnknown(
        {"headless", "scene", "seconds", "content", "save", "analytics", "dump", "input", "screenshot"});
    double seconds = cl.GetNumber("seconds", 5.0);
    if (seconds < 0) cl.errors.push_back("--seconds must be 0 or more");
    std::string content = cl.GetFolder("content", BALLSTREAM_CONTENT_DIR);
    if (cl.PrintErrors()) return 2;

    engine::InputScript script;
    if (cl.Has("input")) {
        std::vector<engine::ContentError> errors;
        if (!script.Load(cl.Get("input"), errors)) {
            for (auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
            return 2;
        }
    }

    RegisterAllTypes();
    engine::Engine engine;
    engine::RuntimeOptions options;
    options.contentDir = content;
    options.savePath = cl.Get("save", engine::SaveFile::DefaultPath());
    options.analyticsPath = cl.Get("analytics");
    engine::InstallRuntime(engine, options);
    auto& scenes = *engine.GetSystem<engine::SceneManager>();
    bool haveBuild = scenes.SceneCountInBuild() > 0;
    if (cl.Has("scene")) {
        if (!scenes.LoadScene(cl.Get("scene"))) return Fail("cannot load scene \"" + cl.Get("scene") + "\"");
    } else if (haveBuild && scenes.SceneCountInBuild() > 0) {
        if (!scenes.LoadScene(0)) return Fail("cannot load the first scene of the build list");
    }

    engine::InputScriptFeed sink(*engine.GetSystem<engine::TouchInput>());
    engine::HeadlessRunner runner(engine);
    runner.beforeFrame = [&](uint64_t, double time) { script.Advance(engine, time, &sink); };
    runner.afterFrame = [&](uint64_t) { return !script.QuitRequested(); };
    uint64_t frames = runner.RunFor(seconds);
    engine::Log::Info("Ran " + std::to_string(frames) + " frames (" +
                      std::to_string(engine.time().Elapsed()) + " s of game time) in scene \"" +
                      engine.ActiveScene().Name() + "\"");

    int status = 0;
    if (cl.Has("screenshot")) {
        std::string error;
        engine::Vector2 size = engine.GetSystem<engine::TouchInput>()->ScreenSize();
        if (!WriteScreenshot(engine, cl.Get("screenshot"), static_cast<int>(size.x), static_cast<int>(size.y),
                             &error))
            status = Fail(error);
    }
    if (cl.Has("dump")) {
        engine::Json dump;
        engine::ObjectWriter::DumpEngine(engine, dump, engine::TypeRegistry::Shared());
        std::ofstream out(cl.Get("dump"), std::ios::binary | std::ios::trunc);
        out << dump.dump(2) << "\n";
        if (!out) status = Fail("cannot write the dump to " + cl.Get("dump"));
    }
    if (!script.QuitRequested()) engine.NotifyQuit();
    return status;
}

}  // namespace app
