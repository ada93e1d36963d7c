#pragma once
// Feeds a timed input script (the headless runner's --input file) into TouchInput: keys by name,
// "Mouse0".."Mouse2" as mouse buttons, fingers as injected fingers, the pointer as the mouse and a new
// screen size as the screen size.
#include <string>

#include "engine/input/InputScript.h"

namespace engine {

class TouchInput;

class InputScriptFeed final : public InputScript::Sink {
public:
    explicit InputScriptFeed(TouchInput& input) : _input(&input) {}
    void KeyDown(const std::string& key) override;
    void KeyUp(const std::string& key) override;
    void Finger(int finger, FingerPhase phase, Vector2 pixels) override;
    void MouseMove(Vector2 pixels) override;
    void MouseLeave() override;
    void ScreenSize(Vector2 pixels) override;

private:
    void Key(const std::string& key, bool down);
    TouchInput* _input;
};

}  // namespace engine
