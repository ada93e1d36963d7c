/*
 * Passes each window event on to the matching TouchInput call, translating button numbers and key
 * names on the way. EngineKeyName() does the real work: it rewrites an SDL name step by step, then
 * accepts the result only if the engine's key table contains it.
 */
#include "engine/backends/sdl/TouchInputSink.h"

#include "engine/input/Key.h"
#include "engine/input/TouchInput.h"

namespace engine {

void TouchInputSink::MouseMove(const Vector2& p) {
    _input->InjectMouseMove(p);
}
void TouchInputSink::MouseLeave() {
    _input->InjectMouseLeave();
}
void TouchInputSink::MouseButton(int button, bool down) {
    _input->InjectMouseButton(button == 0   ? engine::MouseButton::Left
                              : button == 1 ? engine::MouseButton::Right
                                            : engine::MouseButton::Middle,
                              down);
}
void TouchInputSink::FingerDown(int index, const Vector2& p) {
    _input->InjectFingerDown(index, p);
}
void TouchInputSink::FingerMove(int index, const Vector2& p) {
    _input->InjectFingerMove(index, p);
}
void TouchInputSink::FingerUp(int index, const Vector2& p) {
    _input->InjectFingerUp(index, p);
}

void TouchInputSink::Key(const std::string& name, bool down) {
    std::string key = EngineKeyName(name);
    // Keys the game has no name for (media keys, F13...) are dropped here rather than logged.
    if (!key.empty()) _input->InjectKey(key, down);
}

void TouchInputSink::Resized(const Vector2& drawable) {
    // A size under one pixel either way is dropped, and the previous screen size stays in force.
    if (drawable.x >= 1.0f && drawable.y >= 1.0f) _input->SetScreenSize(drawable);
}

std::string TouchInputSink::EngineKeyName(const std::string& sdl) {
    std::string s;
    for (char c : sdl)
        if (c != ' ') s += c;
    // Compares the whole name, so "Left" becomes "LeftArrow" while "LeftShift" stays as it is.
    if (s == "Up" || s == "Down" || s == "Left" || s == "Right") s += "Arrow";
    if (s == "Return") s = "Enter";
    // "Left Ctrl" has lost its space by now: "LeftCtrl" becomes "LeftControl".
    for (const char* side : {"Left", "Right"})
        if (s == std::string(side) + "Ctrl") s = std::string(side) + "Control";
    if (s.size() == 1 && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    // The match is exact, case included, and starts at 1, so the key with value 0 is never
    // returned.
    for (int k = 1; k < static_cast<int>(engine::Key::Count); ++k)
        if (KeyName(static_cast<engine::Key>(k)) == s) return s;
    return "";
}

}  // namespace engine
