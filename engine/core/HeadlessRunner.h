#pragma once
// Steps an engine without a window: fixed frame delta, as fast as the machine allows. Runs are
// deterministic for the same inputs.
#include <cstdint>
#include <functional>

namespace engine {

class Engine;

class HeadlessRunner {
public:
    explicit HeadlessRunner(Engine& engine, float frameDelta = 1.0f / 60.0f)
        : _engine(&engine), _frameDelta(frameDelta) {}

    /// Called before each frame with the frame's number (0 first) and the unscaled time it starts at;
    /// where injected input goes in.
    std::function<void(uint64_t frame, double time)> beforeFrame;
    /// Called after each frame; returning false stops the run early (a quit, for instance).
    std::function<bool(uint64_t frame)> afterFrame;

    /// Steps frames covering `seconds` of frame time (rounded to whole frames). Returns frames run.
    uint64_t RunFor(double seconds);
    /// Steps exactly `frames` frames. Returns frames run.
    uint64_t RunFrames(uint64_t frames);
    float FrameDelta() const { return _frameDelta; }

private:
    Engine* _engine;
    float _frameDelta;
    uint64_t _framesRun = 0;
};

}  // namespace engine
