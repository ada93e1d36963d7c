#pragma once
// How many drawing-buffer pixels a page's canvas gets per CSS pixel. Never more than `maxRatio` (a
// phone's 3x screen drawn at 3x costs 2.25 times the pixels of 2x for a picture few can tell apart),
// and lowered while frames run long for want of drawing time, raised again once they keep time. Frames
// that are long because the game's own work (the engine step) fills them keep the resolution: fewer
// pixels would not make them shorter. A step down is as large as the overrun asks for: the drawing's
// cost goes with the pixels, the square of the ratio, so frames twice the budget halve the pixels.
//
// Feed it every frame; read Ratio() when laying out the drawing buffer.
#include <array>
#include <cstddef>

namespace engine {

struct ResolutionSettings {
    float maxRatio = 2.0f;          // drawing pixels per CSS pixel, at most
    float minRatio = 1.0f;          // and at least (or the device's own ratio, if lower)
    double slowFrameMs = 20.0;      // a median frame interval above this is too slow (below 50 fps)
    double fastFrameMs = 17.5;      // one below this keeps time (60 fps, with the display's jitter)
    float lowerBy = 0.85f;          // a step down multiplies the ratio by this at least (a step up divides)
    float lowerByAtMost = 0.5f;     // and by this at most, for frames far too long
    int firstWindowFrames = 8;      // frames of the first judgement: a slow start is caught at once
    int windowFrames = 30;          // frames per judgement after that
    int raiseAfterWindows = 4;      // fast windows in a row before a step back up
    int maxRaiseAfterWindows = 64;  // the wait doubles each time a step up proved too much, up to this
};

class ResolutionGovernor {
public:
    explicit ResolutionGovernor(const ResolutionSettings& settings = {});

    /// The drawing ratio for a device of `deviceRatio` device pixels per CSS pixel.
    float Ratio(float deviceRatio) const;
    /// One frame: `intervalMs` since the previous one, of which `workMs` the game's own step.
    void Frame(double intervalMs, double workMs);
    /// The share of the capped ratio drawn now, in (0, 1].
    float Scale() const { return _scale; }
    /// Steps taken down and up so far.
    int Lowered() const { return _lowered; }
    int Raised() const { return _raised; }

private:
    void Judge();

    static constexpr size_t kMaxWindow = 240;
    ResolutionSettings _settings;
    std::array<double, kMaxWindow> _intervals{}, _work{};
    int _count = 0;
    int _window = 0;  // frames in the window being filled
    float _scale = 1.0f;
    float _floorScale = 0.0f;  // the lowest scale that still draws minRatio on this device
    int _fastWindows = 0;
    int _raiseAfter = 0;
    bool _justRaised = false;
    int _lowered = 0, _raised = 0;
};

}  // namespace engine
