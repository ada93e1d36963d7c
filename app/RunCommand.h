#pragma once
// ballstream run --headless [--scene NAME] [--seconds S] [--content DIR] [--save FILE] [--dump FILE]
// [--input FILE] [--screenshot FILE]: loads the scene (the first of the build list when none is named), steps
// S seconds of frames at 1/60 s with the input script injected, writes the dump of every object (and with
// --screenshot a PNG of the last frame, drawn offscreen at the screen size), then quits
// as the application would (focus and quit notifications reach the game, the save is committed).
namespace app {

struct CommandLine;

int RunHeadlessCommand(CommandLine& cl);

}  // namespace app
