// ballstream: the game and its tools. Each command lives in its own file; this one only dispatches.
// `ballstream --help` lists the commands and their flags.
#include <cstdio>

#include "app/AutoplayCommand.h"
#include "app/BalanceCommand.h"
#include "app/CheckContentCommand.h"
#include "app/CommandLine.h"
#include "app/RunCommand.h"
#include "app/StartupClock.h"
#include "app/TypesCommand.h"
#include "app/WindowCommand.h"

namespace {

// One string for the whole text: the compiler joins adjacent literals, so a line ends in the
// output only where \n stands, and a literal without one, such as the one ending in "--no-touch |
// ", runs on into the next. Nothing parses this text. A flag, default or command that changes in
// the code has to be changed here by hand too.
const char* const kUsage =
    "usage: ballstream [run] [--headless] [run flags]\n"
    "       ballstream autoplay [--level N] [--levels K] [--seconds S] [--headless] [--no-touch | "
    "--newcomer]\n"
    "                           [--report FILE] [run flags]\n"
    "       ballstream balance [--levels N] [--out DIR] [--limit S] [--jobs J] [--content DIR] [--seed N]\n"
    "       ballstream check-content [--content DIR]\n"
    "       ballstream types [NAME] [--markdown | --json-schema] [--content DIR]\n"
    "       ballstream --help\n"
    "\n"
    "  run            play the game in a window (the mouse is finger 0); --headless steps S seconds of\n"
    "                 frames at 1/60 s without a window and exits\n"
    "  autoplay       the bot plays the game as a player would (taps and drags through the same input\n"
    "                 path), from level N (default: the saved one), until it has won K levels or the\n"
    "                 time is up (headless: S seconds of frames, 600 by default); prints per level the\n"
    "                 game time to win, balls spawned and scored, money earned and spent and what it\n"
    "                 bought. --no-touch: the player who only taps through the menus. --newcomer: the\n"
    "                 player who does only what the game's hints show. --report FILE:\n"
    "                 the same as JSON. Without --save it plays on a save that is never written\n"
    "  balance        the bot, the no-touch player and the newcomer play every level (or the first N) "
    "headless,\n"
    "                 each alone from a fresh save for at most S seconds of game time (1200), J runs at\n"
    "                 a time (4); writes DIR/balance.md, a table of time to win, balls and money per\n"
    "                 level, and DIR/balance.png, the times as a chart (DIR: docs)\n"
    "  check-content  validate every content file, one line per problem\n"
    "  types          every content type with its fields, kinds, defaults and what they do (NAME: one\n"
    "                 type with its bases' fields; --markdown: the reference as\n"
    "                 docs/content-reference.md holds it; --json-schema: a JSON Schema of the content\n"
    "                 files for editors, as docs/schema/content.schema.json holds it)\n"
    "\n"
    "run flags:\n"
    "  --scene NAME       the scene to load (default: the first of content/build.json)\n"
    "  --seconds S        stop after S seconds (headless: of frames, default 5; in a window: real time)\n"
    "  --content DIR      the content folder (default: the build's content/)\n"
    "  --save FILE        the save file (default: $BALLSTREAM_SAVE, else the user's data folder)\n"
    "  --analytics FILE   the analytics event log (default: analytics.jsonl beside the save)\n"
    "  --seed N           seed the game's random numbers\n"
    "  --input FILE       headless: play an input script or a recording\n"
    "  --record FILE      write the run's input, frame by frame, as a recording --input replays\n"
    "  --screenshot FILE  write the last frame as a PNG\n"
    "  --dump FILE        write every object at the end as JSON\n"
    "  --hash             print the hash of that dump (the same for a run and its replay)\n"
    "  --startup-time     in a window: print the time from process start to the first presented frame\n"
    "  --watch            in a window (the default there): a content file written while the game runs is\n"
    "                     read at the next frame; --no-watch reads content once, as headless runs do\n"
    "  --dev              offer the developer's tools (shortcut keys, Settings > DEVELOPER, the inspector)\n"
    "                     in a build made for players (cmake -DBALLSTREAM_PLAYER_BUILD=ON), which leaves\n"
    "                     them out\n"
    "\n"
    "in a window, F1 opens the inspector: the scene tree, the selected object's fields (edited live and\n"
    "saved to content), time controls, frame stats and physics drawing\n";

// Prints the usage and gives the exit status that goes with the reason. Asked for with --help, the
// text is the program's result: it goes to stdout, where it can be piped, with status 0. After a
// wrong command it belongs to the error: it goes to stderr with status 2, so a script sees the
// failure and its captured output stays empty.
int Usage(bool asked) {
    std::fputs(kUsage, asked ? stdout : stderr);
    return asked ? 0 : 2;
}

}  // namespace

// The process exits with whatever the chosen command returns. Names are compared exactly, case
// included, and the first match returns, so at most one command runs.
int main(int argc, char** argv) {
    // Called for its side effect, the result is dropped. It stays ahead of the parsing so that the
    // time spent there counts in the figures.
    app::MillisecondsSinceMain();  // sets the origin of the start-up figures
    // These are the flags the usage text shows without a value, written without their dashes;
    // those that take one, such as --seconds S, are not listed. A new flag without a value belongs
    // here as well as in kUsage.
    app::CommandLine cl =
        app::ParseCommandLine(argc, argv,
                              {"dev", "headless", "hash", "help", "json-schema", "markdown", "newcomer",
                               "no-touch", "startup-time", "watch", "no-watch"});
    // Tested before the command, so `ballstream balance --help` prints the usage and starts no
    // runs.
    if (cl.Has("help")) return Usage(true);
    // No branch here handles an empty command: for plain `ballstream` to play the game, the parser
    // has to supply "run" itself.
    if (cl.command == "run")
        return cl.Has("headless") ? app::RunHeadlessCommand(cl) : app::RunWindowCommand(cl);
    // Unlike run, autoplay has one entry point for both modes, and --headless reaches it inside
    // `cl`.
    if (cl.command == "autoplay") return app::AutoplayCommand(cl);
    if (cl.command == "balance") return app::BalanceCommand(cl);
    if (cl.command == "check-content") return app::CheckContentCommand(cl);
    if (cl.command == "types") return app::TypesCommand(cl);
    // Reached only when no name above matched, for example "Run" with a capital. The message goes
    // to stderr, ahead of the usage text on the same stream.
    std::fprintf(stderr, "ballstream: unknown command \"%s\"\n", cl.command.c_str());
    return Usage(false);
}
