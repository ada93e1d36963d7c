#include "engine/runtime/StandardFileChecks.h"

#include "engine/audio/AudioClip.h"

namespace engine {

FileChecks StandardFileChecks() {
    FileChecks checks;
    checks["audio clip"] = [](const std::string& fullPath, std::string& error) {
        if (AudioClip::Check(fullPath, &error)) return true;
        // The message names the content path already; the decoder's names the file system path.
        if (error.rfind(fullPath + ": ", 0) == 0) error.erase(0, fullPath.size() + 2);
        return false;
    };
    return checks;
}

}  // namespace engine
