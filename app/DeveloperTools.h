#pragma once
// Whether a run offers the developer's tools (the shortcut keys, Settings > DEVELOPER). Every build
// does unless it was made for players (cmake -DBALLSTREAM_PLAYER_BUILD=ON); such a build offers them
// only with --dev.
#include "app/CommandLine.h"

#ifndef BALLSTREAM_PLAYER_BUILD
#define BALLSTREAM_PLAYER_BUILD 0
#endif

namespace app {

inline bool DeveloperToolsWanted(const CommandLine& cl) {
    return !BALLSTREAM_PLAYER_BUILD || cl.Has("dev");
}

}  // namespace app
