/*
 * Measures how hard the levels are by playing each one with three kinds of player and writing the
 * times as a Markdown table and a chart. It counts the levels in its own process, then starts this
 * same program once per level and player as a headless autoplay child, several at a time. Each
 * child leaves a JSON report and a log in a scratch folder, and the parent reads them as the child
 * ends. The table and chart are built from the collected runs after the last child is done, so a
 * failed run still has its cell.
 */
#include "app/BalanceCommand.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ContentTypes.h"
#include "app/TimeChart.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/runtime/Runtime.h"
#include "game/core/LevelManager.h"

extern char** environ;

namespace app {

namespace {

namespace fs = std::filesystem;

// The players of the report: the bot, the one who never touches the course, the newcomer who does only
// what the hints show.
enum class Player { Bot, NoTouch, Newcomer };
// The order is a contract: BalanceCommand queues the runs in it and later finds them again by
// position, bot first, then no-touch, then newcomer.
constexpr Player kPlayers[] = {Player::Bot, Player::NoTouch, Player::Newcomer};
constexpr size_t kPlayerCount = std::size(kPlayers);

// Used both in the scratch file names and in the failure messages, so each player needs a
// different name.
const char* Name(Player p) {
    return p == Player::Bot ? "bot" : p == Player::NoTouch ? "no-touch" : "newcomer";
}

// The newcomer is to win every level within this many game seconds.
constexpr double kNewcomerGoal = 240.0;

// One headless autoplay of one level by one player.
struct Run {
    // Levels count from 1, as the --level flag does.
    int level = 0;
    Player player = Player::Bot;
    fs::path report, log;
    // Stays -1 until Start has spawned the child; afterwards it is the key by which the finished
    // child is matched to its run.
    pid_t pid = -1;
    // The child's exit code, or 128 when it did not exit by itself, as when a signal ended it.
    int status = -1;
    nlohmann::json result;  // the level's entry of the report, null when it has none
};

// The levels in the Game scene's cycle, read from the scene as the game loads it; 0 when it cannot be.
int CountLevels(const std::string& content) {
    // The engine lives only inside this function, so the size is copied out before it goes. The
    // in-memory save keeps the counting away from the player's progress.
    RegisterAllTypes();
    engine::Engine engine;
    engine::RuntimeOptions options;
    options.contentDir = content;
    options.savePath = ":memory:";
    engine::InstallRuntime(engine, options);
    if (!engine.GetSystem<engine::SceneManager>()->LoadScene("Game")) return 0;
    game::LevelManager* manager = game::LevelManager::Instance();
    return manager ? static_cast<int>(manager->levels.size()) : 0;
}

// The link to the running executable makes the children the same build as the parent, wherever it
// was started from.
std::string Self() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("ballstream") : self.string();
}

// Spawns the child without waiting for it and fills in run.pid. False means that no child exists,
// so the caller must not count it as running.
bool Start(Run& run, const std::vector<std::string>& common) {
    // One level to win ends the child at its first win, so its report describes just the level
    // asked for. The scene is the one CountLevels read, which keeps the level numbers in step.
    std::vector<std::string> args = {Self(),
                                     "autoplay",
                                     "--headless",
                                     "--scene",
                                     "Game",
                                     "--level",
                                     std::to_string(run.level),
                                     "--levels",
                                     "1",
                                     "--report",
                                     run.report.string()};
    if (run.player == Player::NoTouch) args.push_back("--no-touch");
    if (run.player == Player::Newcomer) args.push_back("--newcomer");
    args.insert(args.end(), common.begin(), common.end());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must be complete before this loop: a later
    // push_back could move them and leave the pointers dangling.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The actions run in order in the child: stdout is opened on the log first, then stderr is
    // made a copy of it. The other way round, stderr would still go to the parent's terminal.
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, run.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    // posix_spawn returns the error number itself, with 0 for success, rather than -1 and errno.
    const int failed = posix_spawn(&run.pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return failed == 0;
}

// Null has to be ruled out first, because value() throws on JSON that is not an object. A loss
// shows the limit instead of a time, such as "not won in 300 s".
std::string TimeCell(const Run& run, double limit) {
    if (run.result.is_null()) return "no result (see the log)";
    char text[64];
    if (run.result.value("won", false))
        std::snprintf(text, sizeof text, "%.1f s", run.result.value("seconds", 0.0));
    else
        std::snprintf(text, sizeof text, "not won in %g s", limit);
    return text;
}

// A run without a result gives 0 here, so its row still prints, with zeros beside the "no result"
// cell.
long long Int(const nlohmann::json& j, const char* key) {
    return j.is_null() ? 0 : j.value(key, 0LL);
}

double Number(const nlohmann::json& j, const char* key) {
    return j.is_null() ? 0.0 : j.value(key, 0.0);
}

}  // namespace

int BalanceCommand(CommandLine& cl) {
    cl.RejectUnknown({"levels", "out", "limit", "jobs", "content", "seed"});
    const std::string content = cl.GetFolder("content", BALLSTREAM_CONTENT_DIR);
    const double limit = cl.GetNumber("limit", 1200.0);
    // The cast drops the fraction: --jobs 2.9 gives 2, and --jobs 0.5 gives 0, which is refused
    // below.
    const int jobs = static_cast<int>(cl.GetNumber("jobs", 4.0));
    const int asked = static_cast<int>(cl.GetNumber("levels", 0.0));
    const fs::path out = cl.Get("out", "docs");
    if (limit <= 0.0) cl.errors.push_back("--limit must be more than 0");
    if (jobs < 1) cl.errors.push_back("--jobs must be 1 or more");
    if (cl.Has("levels") && asked < 1) cl.errors.push_back("--levels must be 1 or more");
    // Printed only after all the checks, so one attempt shows every mistake.
    if (cl.PrintErrors()) return 2;

    const int cycle = CountLevels(content);
    if (cycle <= 0) {
        std::fprintf(stderr, "ballstream: the Game scene of %s has no levels to play\n", content.c_str());
        return 1;
    }
    // Asking for more than the cycle holds is cut down to it: --levels 50 on a cycle of 12 plays
    // 12.
    const int levels = asked > 0 ? std::min(asked, cycle) : cycle;
    std::error_code ec;
    // A failure here is not looked at, since ec is reused below; it surfaces when balance.md
    // cannot be written.
    fs::create_directories(out, ec);
    // The process id keeps two balance commands running at once out of each other's files.
    // Anything already under that name is removed first, so an old report cannot pass for a new
    // result.
    const fs::path scratch = fs::temp_directory_path() / ("bs-balance-" + std::to_string(::getpid()));
    fs::remove_all(scratch, ec);
    fs::create_directories(scratch, ec);
    if (ec) {
        std::fprintf(stderr, "ballstream: cannot make %s: %s\n", scratch.c_str(), ec.message().c_str());
        return 1;
    }

    // The run's frames cover the game time allowed plus the frame or two before PLAY.
    std::vector<std::string> common = {"--seconds", std::to_string(limit + 1.0), "--content", content};
    if (cl.Has("seed")) common.insert(common.end(), {"--seed", cl.Get("seed")});
    std::vector<Run> runs;
    for (int level = 1; level <= levels; ++level)
        for (Player player : kPlayers) {
            Run run;
            run.level = level;
            run.player = player;
            const std::string name = std::to_string(level) + "-" + Name(player);
            run.report = scratch / (name + ".json");
            run.log = scratch / (name + ".log");
            // The vector must be full before the first child starts: byPid keeps pointers into it,
            // and growing it later would invalidate them.
            runs.push_back(run);
        }
    // At most `jobs` at a time: start the next as each one ends.
    size_t next = 0, running = 0;
    std::map<pid_t, Run*> byPid;
    int status = 0;
    while (next < runs.size() || running > 0) {
        while (next < runs.size() && static_cast<int>(running) < jobs) {
            Run& run = runs[next++];
            // A run that cannot start keeps its null result and takes no slot; the loop goes
            // straight on to the next one, and the command ends with status 1.
            if (!Start(run, common)) {
                std::fprintf(stderr, "ballstream: cannot start the run of level %d\n", run.level);
                status = 1;
                continue;
            }
            byPid[run.pid] = &run;
            ++running;
        }
        // Reached with nothing running only when the last starts all failed; there is then no
        // child to wait for.
        if (running == 0) break;
        int wstatus = 0;
        // Waits for whichever child ends first, so a long run does not hold up the free slots.
        // With 4 jobs and 9 runs, the fifth starts as soon as one of the first four is done.
        const pid_t done = ::waitpid(-1, &wstatus, 0);
        if (done < 0) break;
        auto it = byPid.find(done);
        if (it == byPid.end()) continue;
        --running;
        Run& run = *it->second;
        run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128;
        std::ifstream in(run.report);
        // The false turns parse exceptions off: a missing or broken report gives a discarded
        // value, which is not an array, and the result stays null.
        const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
        if (report.is_array() && !report.empty()) run.result = report.front();
        // The log is copied to stderr now because the scratch folder is deleted after the loop. A
        // run that failed but left a report keeps its result in the table.
        if (run.status != 0 || run.result.is_null()) {
            std::ifstream log(run.log);
            std::stringstream text;
            text << log.rdbuf();
            std::fprintf(stderr, "ballstream: the %s run of level %d failed (status %d):\n%s\n",
                         Name(run.player), run.level, run.status, text.str().c_str());
            status = 1;
        }
    }
    fs::remove_all(scratch, ec);

    std::ostringstream md;
    char line[512];
    md << "# Balance\n\n"
       << "Each level played alone, headless, from a fresh save, by the autoplay bot, by the player who\n"
       << "never touches the course (it only taps PLAY) and by the newcomer, who does only what the game's\n"
       << "hints show (the drag, tap or slide a hint's finger makes, a tap on a HUD button while it pulses;\n"
       << "once shown a corner or a wall, it taps each corner and slides each wall of a chunk once), for at\n"
       << "most " << limit << " s of game time each.\n"
       << "Times are game seconds from PLAY to the win; balls and money are the bot's, balls counted by\n"
       << "value (a ball the budget folded others into counts for them). What the bot's run cost, on one\n"
       << "process of this machine: the most balls in play at once and the highest value one carried, the\n"
       << "heaviest second of frames (game and physics, headless), the process's peak resident memory\n"
       << "and game seconds played per wall second. Made by `ballstream balance"
       << (cl.Has("seed") ? " --seed " + cl.Get("seed") : std::string()) << "`; the chart below is\n"
       << "balance.png.\n\n"
       << "| level | bot: time to win | no touch: time to win | newcomer: time to win | "
          "bot: balls spawned / scored | "
          "bot: money earned / spent | bot: gates, upgrades, extra balls | no touch: balls scored | "
          "bot: peak live balls | bot: peak ball value | bot: peak ms a frame | bot: peak memory | "
          "bot: game / wall time |\n"
       << "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    std::vector<std::optional<double>> botTimes, idleTimes, newcomerTimes;
    for (int level = 1; level <= levels; ++level) {
        // Runs lie in blocks of one level each, in the order of kPlayers. For level 3 the block
        // starts at 3 * 2 = 6, so the bot is at 6, no-touch at 7 and the newcomer at 8.
        const Run& bot = runs[kPlayerCount * (level - 1)];
        const Run& idle = runs[kPlayerCount * (level - 1) + 1];
        const Run& newcomer = runs[kPlayerCount * (level - 1) + 2];
        const nlohmann::json& b = bot.result;
        // The values must follow the order of the 13 column titles above. The strings from
        // TimeCell are temporaries that last until this call ends, which is why they are formatted
        // in place.
        std::snprintf(
            line, sizeof line,
            "| %d | %s | %s | %s | %lld / %lld | %lld / %lld | %lld, %lld, %lld | %lld | %lld | %lld | "
            "%.1f | %.0f MiB | "
            "%.1fx |\n",
            level, TimeCell(bot, limit).c_str(), TimeCell(idle, limit).c_str(),
            TimeCell(newcomer, limit).c_str(), Int(b, "ballsSpawned"), Int(b, "ballsScored"),
            Int(b, "moneyEarned"), Int(b, "moneySpent"), Int(b, "gatesBought"), Int(b, "upgrades"),
            Int(b, "extraBalls"), Int(idle.result, "ballsScored"), Int(b, "peakLiveBalls"),
            Int(b, "peakBallValue"), Number(b, "peakSimulationMs"), Number(b, "peakResidentMb"),
            Number(b, "realTimeRatio"));
        md << line;
        // A loss or a missing result becomes an empty optional, not 0, which would count as an
        // instant win in the totals below.
        auto time = [](const Run& r) -> std::optional<double> {
            if (r.result.is_null() || !r.result.value("won", false)) return std::nullopt;
            return r.result.value("seconds", 0.0);
        };
        botTimes.push_back(time(bot));
        idleTimes.push_back(time(idle));
        newcomerTimes.push_back(time(newcomer));
    }
    // The closing note: what a designer checks first.
    int botWins = 0, idleWins = 0, idleSlower = 0;
    for (size_t i = 0; i < botTimes.size(); ++i) {
        botWins += botTimes[i].has_value();
        idleWins += idleTimes[i].has_value();
        // Counts only levels that both won. With the bot at 80 s and no-touch at 95 s it adds 1; a
        // tie, or a level the bot did not win, adds nothing and so lands in the "as fast or
        // faster" group.
        idleSlower += botTimes[i] && idleTimes[i] && *idleTimes[i] > *botTimes[i];
    }
    md << "\nThe bot won " << botWins << " of " << levels
       << " levels within the limit; the no-touch player won ";
    if (idleWins == 0)
        md << "none.\n";
    else if (idleWins == idleSlower)
        md << idleWins << ", more slowly than the bot each time.\n";
    else
        md << idleWins << ", " << idleWins - idleSlower << " of them as fast as the bot or faster.\n";
    int newcomerWins = 0, newcomerInGoal = 0;
    for (const std::optional<double>& t : newcomerTimes) {
        newcomerWins += t.has_value();
        // A win at exactly the goal still counts as within it.
        newcomerInGoal += t && *t <= kNewcomerGoal;
    }
    md << "The newcomer won " << newcomerWins << " of " << levels << ", " << newcomerInGoal
       << " of them within " << kNewcomerGoal << " s.\n";
    md << "\n![Time to win per level: the bot, the player who does not touch and the "
          "newcomer](balance.png)\n";
    const std::string table = md.str();
    std::ofstream file(out / "balance.md", std::ios::trunc);
    file << table;
    // Closing flushes the buffered text, so the check below also catches a write that fails only
    // then, as on a full disk.
    file.close();
    if (!file) {
        std::fprintf(stderr, "ballstream: cannot write %s\n", (out / "balance.md").c_str());
        return 1;
    }
    std::fputs(table.c_str(), stdout);

    std::string error;
    // The three lists have one entry per level at the same index, empty where the level was not
    // won.
    const std::vector<ChartSeries> series = {{"bot", {0.16f, 0.45f, 0.85f, 1.0f}, botTimes},
                                             {"no touch", {0.93f, 0.55f, 0.15f, 1.0f}, idleTimes},
                                             {"newcomer", {0.20f, 0.70f, 0.35f, 1.0f}, newcomerTimes}};
    if (!WriteTimeChart((out / "balance.png").string(), "Time to win per level (game seconds)", series, limit,
                        960, 540, &error)) {
        std::fprintf(stderr, "ballstream: %s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %s and %s\n", (out / "balance.md").c_str(), (out / "balance.png").c_str());
    // Still 1 if some run failed, although the table and the chart were written.
    return status;
}

}  // namespace app
