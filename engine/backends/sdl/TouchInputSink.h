#pragma once
// Feeds a window's input into the engine's TouchInput: the mouse as finger 0, touch fingers, keys by
// name, and the drawable size as the screen size.
#include <string>

#include "engine/backends/sdl/SdlWindow.h"

namespace engine {

class TouchInput;

class TouchInputSink final : public InputSink {
public:
    explicit TouchInputSink(TouchInput& input) : _input(&input) {}

    void MouseMove(const Vector2& pixels) override;
    void MouseLeave() override;
    void MouseButton(int button, bool down) override;
    void FingerDown(int index, const Vector2& pixels) override;
    void FingerMove(int index, const Vector2& pixels) override;
    void FingerUp(int index, const Vector2& pixels) override;
    void Key(const std::string& name, bool down) override;
    void Resized(const Vector2& drawablePixels) override;

    /// The engine's name for an SDL key name ("Left Shift" -> "LeftShift", "Up" -> "UpArrow"); empty
    /// for keys the engine does not know.
    static std::string EngineKeyName(const std::string& sdlName);

private:
    TouchInput* _input;
};

}  // namespace engine
