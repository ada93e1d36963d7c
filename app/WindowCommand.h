#pragma once
// ballstream [run] [--scene NAME] [--content DIR] [--save FILE] [--seconds S] [--screenshot FILE]
// [--record FILE] [--dump FILE] [--hash]:
// runs the game in a window (portrait 540 x 960, resizable): the mouse is finger 0, touch screens give
// fingers, keys reach the game, sound plays through the mixer. Closing the window quits (focus and
// quit notifications reach the game first). --seconds stops after S seconds of real time;
// --screenshot writes the last frame before quitting. --record writes what the player did (input,
// focus, quit and every frame's time step) as a recording that `run --headless --input FILE` replays to
// the same end; --dump and --hash give the end state to compare it with.
// A FrameDriver, when given, plays the run from inside it (beside the mouse and touch screen) and may
// end it; `extraFlags` are the flags its own command accepts on top of the run's.
#include <string>
#include <vector>

namespace game {
class FrameDriver;
}  // namespace game

namespace app {

struct CommandLine;

int RunWindowCommand(CommandLine& cl, game::FrameDriver* driver = nullptr,
                     const std::vector<std::string>& extraFlags = {});

}  // namespace app
