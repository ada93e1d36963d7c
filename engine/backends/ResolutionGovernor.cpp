/*
 * Gathers frame timings into windows and, when one fills, compares its medians with the slow and
 * fast limits to move a single scale down or up. Frame fills the two sample arrays and calls
 * Judge, which alone changes the scale; Ratio only reads it. The constructor's clamps give both
 * their bounds.
 */
#include "engine/backends/ResolutionGovernor.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The median of the first `count` values (reordered in place).
double Median(double* values, int count) {
    double* mid = values + count / 2;
    std::nth_element(values, mid, values + count);
    return *mid;
}

}  // namespace

ResolutionGovernor::ResolutionGovernor(const ResolutionSettings& settings) : _settings(settings) {
    // The upper bound is the size of the sample arrays, so Frame's index stays inside them.
    _settings.windowFrames = std::clamp(_settings.windowFrames, 1, static_cast<int>(kMaxWindow));
    _settings.firstWindowFrames = std::clamp(_settings.firstWindowFrames, 1, _settings.windowFrames);
    _window = _settings.firstWindowFrames;
    _settings.maxRatio = std::max(_settings.maxRatio, 0.1f);
    _settings.minRatio = std::clamp(_settings.minRatio, 0.1f, _settings.maxRatio);
    _settings.lowerBy = std::clamp(_settings.lowerBy, 0.1f, 0.99f);
    _settings.lowerByAtMost = std::clamp(_settings.lowerByAtMost, 0.1f, _settings.lowerBy);
    _raiseAfter = std::max(1, _settings.raiseAfterWindows);
    _floorScale = _settings.minRatio / _settings.maxRatio;
}

float ResolutionGovernor::Ratio(float deviceRatio) const {
    const float capped = std::clamp(deviceRatio, 0.1f, _settings.maxRatio);
    // With the defaults a 3x device is capped to 2, and a scale of 0.85 makes that 1.7. A 0.8x
    // device stays at 0.8, as minRatio does not lift it.
    return std::max(std::min(capped, _settings.minRatio), capped * _scale);
}

void ResolutionGovernor::Frame(double intervalMs, double workMs) {
    _intervals[static_cast<size_t>(_count)] = intervalMs;
    _work[static_cast<size_t>(_count)] = workMs;
    if (++_count < _window) return;
    Judge();
    _count = 0;
    _window = _settings.windowFrames;
}

void ResolutionGovernor::Judge() {
    const double interval = Median(_intervals.data(), _count);
    const double work = Median(_work.data(), _count);
    if (interval > _settings.slowFrameMs) {
        _fastWindows = 0;
        // The step alone overruns the frame: drawing fewer pixels would not bring the frame back.
        if (work >= _settings.slowFrameMs || _scale <= _floorScale) return;
        // A step up that brought the slowness back waits twice as long before the next try.
        if (_justRaised) _raiseAfter = std::min(_raiseAfter * 2, std::max(1, _settings.maxRaiseAfterWindows));
        _justRaised = false;
        // A median of 35 ms gives sqrt(17.5 / 35), about 0.71, which is half the pixels.
        const float step = static_cast<float>(std::sqrt(_settings.fastFrameMs / interval));
        _scale = std::max(_floorScale, _scale * std::clamp(step, _settings.lowerByAtMost, _settings.lowerBy));
        ++_lowered;
        return;
    }
    _justRaised = false;
    // A median between the two limits changes no scale but breaks the run of fast windows.
    if (interval >= _settings.fastFrameMs || _scale >= 1.0f) {
        _fastWindows = 0;
        return;
    }
    if (++_fastWindows < _raiseAfter) return;
    _fastWindows = 0;
    _scale = std::min(1.0f, _scale / _settings.lowerBy);
    _justRaised = true;
    ++_raised;
}

}  // namespace engine
