#pragma once
// Frame timing of one engine: scaled and unscaled delta and elapsed time, the global time scale, the
// fixed physics step, the target frame rate and the frame count. All in seconds.
#include <cstdint>

namespace engine {

class Time {
public:
    /// Scaled seconds of the current frame (the fixed step inside fixed-step hooks).
    float DeltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    /// Real seconds of the current frame, not affected by the time scale.
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    /// Scaled seconds since the engine started, at the start of this frame.
    double Elapsed() const { return _elapsed; }
    /// Real seconds since the engine started, at the start of this frame.
    double UnscaledElapsed() const { return _unscaledElapsed; }
    /// Scaled time of the current fixed step.
    double FixedElapsed() const { return _fixedElapsed; }

    /// 1 is normal speed; 0 freezes scaled time, the fixed step, scaled waits and scaled tweens.
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }

    /// While held, scaled time stands still whatever the time scale (a full-screen ad over the game);
    /// the scale keeps the game's own value and applies again once released.
    bool Held() const { return _held; }
    void SetHeld(bool held) { _held = held; }

    /// Seconds per physics step (0.02 by default).
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float dt) { _fixedDeltaTime = dt > 0.0001f ? dt : 0.0001f; }
    /// Longest scaled frame the engine simulates; longer frames are cut so physics cannot spiral.
    float MaximumDeltaTime() const { return _maximumDeltaTime; }
    void SetMaximumDeltaTime(float dt) { _maximumDeltaTime = dt; }

    /// Frames per second a windowed run aims for; -1 means as fast as the display allows.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    /// Frames begun so far; 1 during the first frame.
    uint64_t FrameCount() const { return _frameCount; }
    bool InFixedStep() const { return _inFixedStep; }

private:
    friend class Engine;
    void BeginFrame(float unscaledDelta);

    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    double _elapsed = 0.0;
    double _unscaledElapsed = 0.0;
    double _fixedElapsed = 0.0;
    double _fixedAccumulator = 0.0;
    float _timeScale = 1.0f;
    float _fixedDeltaTime = 0.02f;
    float _maximumDeltaTime = 1.0f / 3.0f;
    int _targetFrameRate = -1;
    uint64_t _frameCount = 0;
    bool _inFixedStep = false;
    bool _held = false;
};

}  // namespace engine
