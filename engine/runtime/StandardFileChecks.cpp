#include "engine/runtime/StandardFileChecks.h"

#include "engine/audio/AudioClip.h"

namespace engine {

FileChecks StandardFileChecks() {
    FileChecks checks;
    checks["audio clip"] = [](const std::string& fullPath, std::string& error) {
        return AudioClip::LoadWav(fullPath, &error) != nullptr;
    };
    return checks;
}

}  // namespace engine
