#include "engine/core/Platform.h"

#include "engine/core/Log.h"

namespace engine {

void Platform::OpenURL(const std::string& url) {
    _opened.push_back(url);
    Log::Info("Open URL: " + url);
}

void Platform::HapticPulse(float intensity, float seconds) {
    // The oldest pulse makes room: the list keeps its capacity, so a long run stops allocating.
    if (_haptics.size() >= kHapticHistory) _haptics.erase(_haptics.begin());
    _haptics.push_back(
        {intensity < 0.0f ? 0.0f : (intensity > 1.0f ? 1.0f : intensity), seconds > 0.0f ? seconds : 0.0f});
}

}  // namespace engine
