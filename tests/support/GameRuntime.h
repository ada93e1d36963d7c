#pragma once
// The game's engine as the game starts it, for tests and benchmarks: the content types of the engine,
// the kit and the game registered, and the whole runtime installed on the game's own content folder
// unless the options name another.
#include <memory>

#include "engine/core/Engine.h"
#include "engine/runtime/RegisterEngineTypes.h"
#include "engine/runtime/Runtime.h"
#include "game/RegisterGameTypes.h"
#include "kit/RegisterKitTypes.h"

inline std::unique_ptr<engine::Engine> StartGameRuntime(engine::RuntimeOptions options = {}) {
    engine::RegisterEngineTypes();
    kit::RegisterKitTypes();
    game::RegisterGameTypes();
    auto engine = std::make_unique<engine::Engine>();
    if (options.contentDir.empty()) options.contentDir = BALLSTREAM_SOURCE_DIR "/content";
    engine::InstallRuntime(*engine, options);
    return engine;
}
