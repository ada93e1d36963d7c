/*
 * Turns the autoplay flags into bot settings, lets the bot drive a headless or a window run, then
 * reports what it played. Flag errors are only collected in cl.errors here. The run command called
 * afterwards answers 2 when it refuses them, and that status is passed on before any result is
 * printed or written.
 */
#include "app/AutoplayCommand.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/RunCommand.h"
#include "app/WindowCommand.h"
#include "engine/core/OutputFile.h"
#include "game/autoplay/Bot.h"
#include "game/autoplay/LevelResult.h"

namespace app {

int AutoplayCommand(CommandLine& cl) {
    game::BotSettings settings;
    settings.touch = !cl.Has("no-touch");
    settings.newcomer = cl.Has("newcomer");
    if (!settings.touch && settings.newcomer)
        cl.errors.push_back("--no-touch and --newcomer are two players: pick one");
    // 0 stands for "not given", so the range checks ask Has first: a missing --level passes while
    // --level 0 is refused.
    settings.startLevel = static_cast<int>(cl.GetNumber("level", 0.0));
    settings.levels = static_cast<int>(cl.GetNumber("levels", 0.0));
    if (cl.Has("level") && settings.startLevel < 1) cl.errors.push_back("--level must be 1 or more");
    if (cl.Has("levels") && settings.levels < 1) cl.errors.push_back("--levels must be 1 or more");
    if (cl.Has("input")) cl.errors.push_back("autoplay plays by itself: --input is for \"run --headless\"");
    // The bot's games never overwrite the player's progress unless a save is named.
    if (!cl.Has("save")) cl.flags["save"] = ":memory:";
    if (cl.Has("headless") && !cl.Has("seconds")) cl.flags["seconds"] = "600";
    cl.GetOutputFile("report");  // refused with the run's own flags, before anything is played

    game::Bot bot(settings);
    const std::vector<std::string> own = {"level", "levels", "no-touch", "newcomer", "report", "headless"};
    const int status =
        cl.Has("headless") ? RunHeadlessCommand(cl, &bot, own) : RunWindowCommand(cl, &bot, own);
    if (status == 2) return status;  // the command line was refused

    // Stays an array even for one level or none; BalanceCommand takes its first entry as the run's
    // result.
    nlohmann::json report = nlohmann::json::array();
    for (const game::LevelResult& r : bot.Results()) {
        std::fputs(game::Describe(r).c_str(), stdout);
        report.push_back(game::ToJson(r));
    }
    std::fflush(stdout);
    std::string why;
    // A report that cannot be written makes the whole command fail, even after a good run.
    if (cl.Has("report") && !engine::OutputFile::WriteWhole(cl.Get("report"), report.dump(2) + "\n", &why)) {
        std::fprintf(stderr, "ballstream: cannot write the report to %s: %s\n", cl.Get("report").c_str(),
                     why.c_str());
        return 1;
    }
    return status;
}

}  // namespace app
