#pragma once
// Times another overlay's drawing, only while asked to: the inspector's stats split a frame's drawing
// into the UI and the rest. Switched off it adds one test of a flag to the frame.
#include <chrono>

#include "engine/backends/gl/GLRenderer.h"

namespace engine {

class OverlayTimer final : public RenderOverlay {
public:
    explicit OverlayTimer(RenderOverlay& inner) : _inner(&inner) {}
    /// Measures the inner overlay's drawing from now on (or stops).
    void SetTiming(bool on) { _timing = on; }
    /// Milliseconds the last timed Draw took.
    double LastMilliseconds() const { return _last; }

    void Draw(GLRenderer& renderer, Engine& engine, int width, int height) override {
        if (!_timing) return _inner->Draw(renderer, engine, width, height);
        auto start = std::chrono::steady_clock::now();
        _inner->Draw(renderer, engine, width, height);
        _last = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

private:
    RenderOverlay* _inner;
    bool _timing = false;
    double _last = 0.0;
};

}  // namespace engine
