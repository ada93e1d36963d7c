#pragma once
// ballstream run --headless [--scene NAME] [--seconds S] [--content DIR] [--save FILE] [--dump FILE] [--hash]
// [--input FILE] [--record FILE] [--screenshot FILE]: loads the scene (the first of the build list when none
// is named), steps S seconds of frames at 1/60 s with the input script injected (a recording steps its
// own frames instead, and S only ends it sooner), writes the dump of every object or prints its hash (and
// with --screenshot a PNG of the last frame, drawn offscreen at the screen size), then quits as the
// application would (focus and quit notifications reach the game, the save is committed). --record
// writes the input the run received, frame by frame, as a recording that replays the run.
// A FrameDriver, when given, plays the run from inside it and may end it early; `extraFlags` are the
// flags its own command accepts on top of the run's.
#include <string>
#include <vector>

namespace game {
class FrameDriver;
}  // namespace game

namespace app {

struct CommandLine;

int RunHeadlessCommand(CommandLine& cl, game::FrameDriver* driver = nullptr,
                       const std::vector<std::string>& extraFlags = {});

}  // namespace app
