// ballstream: the game and its tools. Each command lives in its own file; this one only dispatches.
//
//   ballstream [run] [--headless] [--scene NAME] [--seconds S] [--content DIR] [--save FILE] [--dump FILE]
//              [--hash] [--input FILE] [--record FILE] [--screenshot FILE] [--analytics FILE] [--seed N]
//   ballstream check-content [--content DIR]
//   ballstream types [NAME] [--markdown]
#include <cstdio>

#include "app/CheckContentCommand.h"
#include "app/CommandLine.h"
#include "app/RunCommand.h"
#include "app/TypesCommand.h"
#include "app/WindowCommand.h"

namespace {

int Usage() {
    std::fprintf(
        stderr,
        "usage: ballstream [run] [--headless] [--scene NAME] [--seconds S] [--content DIR] [--save FILE]\n"
        "                  [--dump FILE] [--hash] [--input FILE] [--record FILE] [--screenshot FILE]\n"
        "                  [--analytics FILE] [--seed N]\n"
        "       ballstream check-content [--content DIR]\n"
        "       ballstream types [NAME] [--markdown]\n"
        "  run            run the game in a window (headless: step S seconds of frames at 1/60 s and exit;\n"
        "                 --screenshot writes the last frame as a PNG; --record FILE writes the input,\n"
        "                 frame by frame, as a recording --input replays; --hash prints the end state's\n"
        "                 hash, the same for a run and its replay; --analytics FILE puts the analytics\n"
        "                 event log there instead of analytics.jsonl beside the save file; --seed N seeds\n"
        "                 the game's random numbers)\n"
        "  check-content  validate every content file, one line per problem\n"
        "  types          every content type with its fields, kinds and defaults (NAME: one type with its\n"
        "                 bases' fields; --markdown: the reference as docs/content-reference.md holds it)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    app::CommandLine cl = app::ParseCommandLine(argc, argv, {"headless", "hash", "help", "markdown"});
    if (cl.Has("help")) return Usage();
    if (cl.command == "run")
        return cl.Has("headless") ? app::RunHeadlessCommand(cl) : app::RunWindowCommand(cl);
    if (cl.command == "check-content") return app::CheckContentCommand(cl);
    if (cl.command == "types") return app::TypesCommand(cl);
    std::fprintf(stderr, "ballstream: unknown command \"%s\"\n", cl.command.c_str());
    return Usage();
}
