#pragma once
// The systems a running game needs, added to an engine in the one order every front end uses (the
// headless runner, the window, tests that play real scenes): content and scenes, the save file, input
// and UI, then the simulation systems.
#include <string>

#include "engine/core/Math.h"
#include "engine/services/LocalAdNetwork.h"

namespace engine {

class Engine;

struct RuntimeOptions {
    /// Folder holding assets/, prefabs/, scenes/ and build.json.
    std::string contentDir;
    /// Save database path; ":memory:" keeps nothing on disk.
    std::string savePath = ":memory:";
    /// Screen size in pixels (the window's drawable size; 540 x 960 headless).
    Vector2 screenSize{540.0f, 960.0f};
    /// The analytics event log; empty puts analytics.jsonl beside the save file (in memory only when the
    /// save is).
    std::string analyticsPath;
    /// Delays, failure rate and card time of the local ad network.
    LocalAdNetworkSettings ads;
    /// Seed of the engine's random numbers, so runs repeat.
    unsigned long long seed = 0x5eed;
    /// Offer the developer's tools (Engine::DeveloperTools): the desktop build and tests do, the web
    /// page and builds for players do only when asked.
    bool developerTools = true;
};

/// Adds every standard system to `engine` (call once, on a fresh engine) and reads the build list.
void InstallRuntime(Engine& engine, const RuntimeOptions& options);

/// The same in kRuntimeInstallParts parts, for a front end that spreads its start over frames: parts
/// 0 up, in order, add the same systems in the same order (opening the save file is a part of its own).
constexpr int kRuntimeInstallParts = 3;
void InstallRuntimePart(Engine& engine, const RuntimeOptions& options, int part);

}  // namespace engine
