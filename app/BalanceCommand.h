#pragma once
// ballstream balance [--levels N] [--out DIR] [--limit S] [--jobs J] [--content DIR] [--seed N]: plays
// every level of the Game scene's cycle (or the first N) headless, each alone from a fresh save, once
// with the bot and once with the player who only taps through the menus, each for at most S seconds of
// game time (600 by default), J runs at a time (4 by default), and writes DIR/balance.md (a table of
// time to win, balls and money per level) and DIR/balance.png (the times to win as a chart). DIR is
// docs/ by default. The table is printed too.
namespace app {

struct CommandLine;

int BalanceCommand(CommandLine& cl);

}  // namespace app
