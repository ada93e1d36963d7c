#pragma once
// ballstream autoplay [--level N] [--levels K] [--seconds S] [--headless] [--no-touch] [--report FILE]
// and the run's flags: the bot plays the game (in the window, or headless for S seconds of frames, 600
// by default), beginning at level N, and ends the run after winning K levels. Without --save it plays on
// a save of its own that is never written to disk. It prints one line per level played; --report
// writes the same as JSON. --no-touch plays as the player who only taps through the menus.
namespace app {

struct CommandLine;

int AutoplayCommand(CommandLine& cl);

}  // namespace app
