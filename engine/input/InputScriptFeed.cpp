/*
 * Translates sink calls into calls on TouchInput. Keys, buttons, fingers and pointer events join
 * its queue and take effect in its next OnFrameBegin, while a screen size applies at once.
 */
#include "engine/input/InputScriptFeed.h"

#include "engine/input/TouchInput.h"

namespace engine {

void InputScriptFeed::Key(const std::string& key, bool down) {
    // "Mouse1" has six characters and '1' - '0' gives button 1. "Mouse3" fails the digit test and
    // goes on as a key name, which InjectKey reports and ignores.
    if (key.size() == 6 && key.starts_with("Mouse") && key[5] >= '0' && key[5] <= '2') {
        _input->InjectMouseButton(static_cast<MouseButton>(key[5] - '0'), down);
        return;
    }
    _input->InjectKey(key, down);
}

void InputScriptFeed::KeyDown(const std::string& key) {
    Key(key, true);
}

void InputScriptFeed::KeyUp(const std::string& key) {
    Key(key, false);
}

void InputScriptFeed::Finger(int finger, FingerPhase phase, Vector2 pixels) {
    switch (phase) {
        case FingerPhase::Down:
            _input->InjectFingerDown(finger, pixels);
            return;
        case FingerPhase::Move:
            _input->InjectFingerMove(finger, pixels);
            return;
        case FingerPhase::Up:
            _input->InjectFingerUp(finger, pixels);
            return;
    }
}

void InputScriptFeed::MouseMove(Vector2 pixels) {
    _input->InjectMouseMove(pixels);
}

void InputScriptFeed::MouseLeave() {
    _input->InjectMouseLeave();
}

void InputScriptFeed::ScreenSize(Vector2 pixels) {
    _input->SetScreenSize(pixels);
}

}  // namespace engine
