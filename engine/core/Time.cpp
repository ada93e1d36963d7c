/*
 * Advances the frame's clocks; hold, scale and cap affect only scaled time.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::BeginFrame(float unscaledDelta) {
    if (unscaledDelta < 0.0f) unscaledDelta = 0.0f;
    ++_frameCount;
    _unscaledDeltaTime = unscaledDelta;
    _unscaledElapsed += unscaledDelta;
    float scaled = _held ? 0.0f : unscaledDelta * _timeScale;
    // Capped after scaling: 0.25 s at scale 2 becomes 1/3 by default.
    if (scaled > _maximumDeltaTime) scaled = _maximumDeltaTime;
    _deltaTime = scaled;
    _elapsed += scaled;
    _fixedAccumulator += scaled;
}

}  // namespace engine
