/*
 * Plays a scene without a window, from checked flags to an exit status. Bad flags or an unreadable
 * input script end it with 2 before an engine exists; later failures give 1. Script and driver
 * input go to one sink, which is the recorder when the run is recorded and the plain feed
 * otherwise. The save is compared and restored before the scene loads, frames are stepped next,
 * and outputs are written at the end. The order of those last steps matters, as quitting can
 * change what they would show.
 */
#include "app/RunCommand.h"

#include <cstdio>
#include <optional>

#include "app/CommandLine.h"
#include "app/ContentTypes.h"
#include "app/DeveloperTools.h"
#include "app/OutputChecks.h"
#include "app/ReplayOrigin.h"
#include "app/Screenshot.h"
#include "app/StateDump.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptFeed.h"
#include "engine/input/TouchInput.h"
#include "engine/runtime/Runtime.h"
#include "engine/save/SaveFile.h"
#include "game/autoplay/FrameDriver.h"

namespace app {

namespace {

// Returns the status 1, so a caller can print and set or return it in one expression.
int Fail(const std::string& message) {
    std::fprintf(stderr, "ballstream: %s\n", message.c_str());
    return 1;
}

// A replay on a save that holds nothing starts from the recorded save; any difference left between
// the run here and the recorded one is told, and the replay ends with status 1 (false here).
bool RestoreSave(engine::Engine& engine, const ReplayOrigin& recorded, ReplayOrigin& here) {
    auto* save = engine.GetSystem<engine::SaveFile>();
    // Recorded values go only into an empty save, so a player's existing values are not
    // overwritten; a save with other contents is reported as a difference instead.
    if (save && here.save.empty() && !recorded.save.empty()) {
        for (const auto& [key, value] : recorded.save)
            if (!save->SetFromSnapshot(key, value))
                engine::Log::Warning("the recording's saved value " + key + " = \"" + value +
                                     "\" is not one");
        // Read back from the save rather than copied from the recording, so a value that was
        // refused still shows up as a difference below.
        here.save = save->Snapshot();
    }
    const std::vector<std::string> differences = here.Differences(recorded);
    for (const std::string& d : differences)
        std::fprintf(stderr, "ballstream: the replay does not start where its recording did: %s\n",
                     d.c_str());
    return differences.empty();
}

}  // namespace

int RunHeadlessCommand(CommandLine& cl, game::FrameDriver* driver,
                       const std::vector<std::string>& extraFlags) {
    std::vector<std::string> known = {"headless",  "scene",      "seconds", "content", "save",
                                      "analytics", "seed",       "dump",    "hash",    "input",
                                      "record",    "screenshot", "dev"};
    known.insert(known.end(), extraFlags.begin(), extraFlags.end());
    cl.RejectUnknown(known);
    double seconds = cl.GetNumber("seconds", 5.0);
    if (seconds < 0) cl.errors.push_back("--seconds must be 0 or more");
    std::string content = cl.GetFolder("content", BALLSTREAM_CONTENT_DIR);
    // The returned paths are not needed yet: the calls are made for the errors they record, so a
    // bad output path is told before the run instead of after it.
    for (const char* output : {"screenshot", "dump", "record", "analytics"}) cl.GetOutputFile(output);
    if (cl.PrintErrors()) return 2;

    engine::InputScript script;
    // What the recording began from: the replay starts there too, and says so where it cannot.
    std::optional<ReplayOrigin> recorded;
    if (cl.Has("input")) {
        std::vector<engine::ContentError> errors;
        if (!script.Load(cl.Get("input"), errors)) {
            for (auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
            return 2;
        }
        std::vector<std::string> originErrors;
        // An empty origin short-circuits the test before emplace, leaving recorded empty. From
        // here on, a filled recorded means that a start was read and can be compared.
        if (!script.Origin().empty() &&
            !ReplayOrigin::Parse(script.Origin(), cl.Get("input"), recorded.emplace(), originErrors)) {
            for (auto& e : originErrors) std::fprintf(stderr, "%s\n", e.c_str());
            return 2;
        }
        if (script.IsRecording() && !recorded)
            engine::Log::Warning("the recording " + cl.Get("input") +
                                 " names no content, save or seed (an older version made it): it is replayed "
                                 "without checking that it began from this run's");
    }

    RegisterAllTypes();
    engine::Engine engine;
    engine::RuntimeOptions options;
    options.contentDir = content;
    options.savePath = cl.Get("save", engine::SaveFile::DefaultPath());
    options.analyticsPath = cl.Get("analytics");
    options.developerTools = DeveloperToolsWanted(cl);
    // A seed on the command line wins over the recorded one. If the two differ, RestoreSave
    // reports it and the run ends with status 1.
    if (cl.Has("seed"))
        options.seed = static_cast<unsigned long long>(cl.GetNumber("seed", 0.0));
    else if (recorded)
        options.seed = recorded->seed;
    if (script.StartScreenSize()) options.screenSize = *script.StartScreenSize();
    engine::InstallRuntime(engine, options);
    if (driver) driver->SceneLoading(engine);
    auto& scenes = *engine.GetSystem<engine::SceneManager>();
    // The scene comes from the flag, then the recording, then the build list.
    const std::string scene = cl.Get("scene", recorded ? recorded->scene : scenes.SceneNameAt(0));

    int status = 0;
    std::string origin;
    if (recorded || cl.Has("record")) {
        // Taken before the scene loads, so that it holds the save as the run found it and not as
        // the scene may leave it.
        ReplayOrigin here = ReplayOrigin::Of(engine, content, options.seed, scene);
        // A mismatch marks the status but does not stop the replay. RestoreSave also updates here,
        // so a new recording made from this replay carries the restored save.
        if (recorded && !RestoreSave(engine, *recorded, here)) status = 1;
        origin = here.ToJson();
    }
    // An empty name skips loading and is not an error.
    if (!scene.empty() && !scenes.LoadScene(scene)) {
        if (!cl.Has("scene") && !recorded) return Fail("cannot load the first scene of the build list");
        return Fail("cannot load scene \"" + scene + "\"");
    }

    auto& input = *engine.GetSystem<engine::TouchInput>();
    engine::InputScriptFeed feed(input);
    std::optional<engine::InputRecorder> recorder;
    if (cl.Has("record")) {
        recorder.emplace(engine, input.ScreenSize(), &feed);
        recorder->SetOrigin(origin);
    }
    // The cast gives both branches a common pointer type, which the conditional needs.
    engine::InputScript::Sink* sink = recorder ? static_cast<engine::InputScript::Sink*>(&*recorder) : &feed;
    uint64_t frames = 0;
    bool driverDone = false;
    // The driver looks at the last frame and queues its input after the script's.
    auto drive = [&] {
        // Once BeforeFrame has returned false, driverDone stays set and the driver is not asked
        // again.
        if (driver && !driverDone) driverDone = !driver->BeforeFrame(engine, *sink);
    };
    if (!script.Steps().empty()) {
        // A recording: its own frames, each by its recorded step, and --seconds only ends it sooner.
        double time = 0.0;
        for (double step : script.Steps()) {
            // Tested against the flag itself, so the default of 5 seconds does not cut a recording
            // short. With steps of 0.5 and --seconds 1, frames start at 0 and 0.5, and the loop
            // ends at 1.
            if (cl.Has("seconds") && time >= seconds) break;
            script.Advance(engine, time, sink);
            drive();
            // A driver that finishes here ends the run before this frame is stepped or counted.
            if (driverDone) break;
            engine.Step(static_cast<float>(step));
            // Closes the recorded frame with the very step the engine took, so that a replay can
            // repeat it.
            if (recorder) recorder->EndFrame(static_cast<float>(step));
            time += step;
            ++frames;
            if (script.QuitRequested()) break;
        }
    } else {
        engine::HeadlessRunner runner(engine);
        // Script first, then driver, in the same order as the recorded loop above.
        runner.beforeFrame = [&](uint64_t, double time) {
            script.Advance(engine, time, sink);
            drive();
        };
        runner.afterFrame = [&](uint64_t) {
            if (recorder) recorder->EndFrame(runner.FrameDelta());
            return !script.QuitRequested() && !driverDone;
        };
        frames = runner.RunFor(seconds);
    }
    engine::Log::Info("Ran " + std::to_string(frames) + " frames (" +
                      std::to_string(engine.time().Elapsed()) + " s of game time) in scene \"" +
                      engine.ActiveScene().Name() + "\"");

    if (driver) driver->RunEnded(engine);
    std::string error;
    // From here on a failure sets the status and goes on, so that one unwritable output does not
    // cost the run the others.
    if (cl.Has("screenshot")) {
        engine::Vector2 size = engine.GetSystem<engine::TouchInput>()->ScreenSize();
        if (!WriteScreenshot(engine, cl.Get("screenshot"), static_cast<int>(size.x), static_cast<int>(size.y),
                             &error))
            status = Fail(error);
    }
    if (!WriteStateDump(engine, cl, &error)) status = Fail(error);
    // Comes after the screenshot and dump, which should show the last frame and not what the game
    // does on quitting.
    if (!script.QuitRequested()) engine.NotifyQuit();
    if (recorder && !recorder->Save(cl.Get("record"), &error)) status = Fail(error);
    // Asked last, so that a report lost while quitting counts too.
    if (!AnalyticsWritten(engine)) status = 1;
    return status;
}

}  // namespace app
