#pragma once
// A framebuffer of its own (colour RGBA8 + depth) for drawing without showing: screenshots, headless
// runs, tests. Needs a current GL context.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class OffscreenTarget {
public:
    OffscreenTarget() = default;
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    /// Makes (or remakes) the target at this size in pixels; false with `error` when GL refuses.
    bool Create(int width, int height, std::string* error = nullptr);
    /// Binds it for drawing (viewport set to its size).
    void Bind();
    /// Binds the window's own framebuffer again.
    static void BindDefault();
    /// Reads its pixels, RGBA, bottom row first.
    void Read(std::vector<uint8_t>& rgba);
    void Release();

    int Width() const { return _width; }
    int Height() const { return _height; }

private:
    unsigned _fbo = 0, _color = 0, _depth = 0;
    int _width = 0, _height = 0;
};

}  // namespace engine
