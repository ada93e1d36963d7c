/*
 * Drives the engine in fixed steps, turning a span of seconds into a frame count and numbering
 * frames on across successive runs.
 */
#include "engine/core/HeadlessRunner.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

uint64_t HeadlessRunner::RunFor(double seconds) {
    if (seconds <= 0.0 || _frameDelta <= 0.0f) return 0;
    return RunFrames(static_cast<uint64_t>(std::llround(seconds / _frameDelta)));
}

uint64_t HeadlessRunner::RunFrames(uint64_t frames) {
    uint64_t done = 0;
    for (; done < frames; ++done) {
        uint64_t frame = _framesRun++;
        if (beforeFrame) beforeFrame(frame, static_cast<double>(frame) * _frameDelta);
        _engine->Step(_frameDelta);
        if (afterFrame && !afterFrame(frame)) {
            // The break skips the loop's own increment, so the frame just stepped is counted here.
            ++done;
            break;
        }
    }
    return done;
}

}  // namespace engine
