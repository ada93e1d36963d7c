// ballstream: the game and its tools.
//
//   ballstream [run] [--headless] [--seconds S]
#include <cstdio>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: ballstream [run] [--headless] [--seconds S]\n"
                 "  run         run the game (headless: step S seconds of frames at 1/60 s and exit)\n");
    return 2;
}

int RunHeadless(app::CommandLine& cl) {
    double seconds = cl.GetNumber("seconds", 5.0);
    if (!cl.errors.empty()) {
        for (auto& e : cl.errors) std::fprintf(stderr, "ballstream: %s\n", e.c_str());
        return 2;
    }
    engine::Engine engine;
    engine::HeadlessRunner runner(engine);
    uint64_t frames = runner.RunFor(seconds);
    engine::Log::Info("Ran " + std::to_string(frames) + " frames (" +
                      std::to_string(engine.time().Elapsed()) + " s of game time)");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    app::CommandLine cl = app::ParseCommandLine(argc, argv, {"headless", "help"});
    if (cl.Has("help")) return Usage();
    if (cl.command == "run") return RunHeadless(cl);
    std::fprintf(stderr, "ballstream: unknown command \"%s\"\n", cl.command.c_str());
    return Usage();
}
