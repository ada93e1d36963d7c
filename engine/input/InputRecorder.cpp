/*
 * Collects live input and engine notifications as timed entries, and frame steps beside them, then
 * prints both as one JSON text. Input calls go through Add, which stamps them with the running sum
 * of the steps, and on to the next sink when there is one. EndFrame must follow the input of its
 * frame: called earlier, it would stamp that input with the following frame's start. Text changes
 * nothing, so it can be taken mid-run.
 */
#include "engine/input/InputRecorder.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/OutputFile.h"

namespace engine {

InputRecorder::InputRecorder(Engine& engine, Vector2 screenSize, InputScript::Sink* next)
    : _engine(&engine), _next(next), _screen(screenSize) {
    // The handlers capture `this`, so their handles are kept for the destructor, which removes
    // them while the engine still exists.
    _focusHandle =
        engine.FocusChanged.Add([this](bool focus) { Add(InputScript::Entry::Kind::Focus).focus = focus; });
    _quitHandle = engine.Quitting.Add([this] { Add(InputScript::Entry::Kind::Quit); });
}

InputRecorder::~InputRecorder() {
    _engine->FocusChanged.Remove(_focusHandle);
    _engine->Quitting.Remove(_quitHandle);
}

// The reference points into the vector and may dangle once another entry is added, so fill it in
// first.
InputScript::Entry& InputRecorder::Add(InputScript::Entry::Kind kind) {
    InputScript::Entry& e = _entries.emplace_back();
    e.at = _time;
    e.kind = kind;
    return e;
}

void InputRecorder::KeyDown(const std::string& key) {
    InputScript::Entry& e = Add(InputScript::Entry::Kind::Key);
    e.keys.push_back(key);
    e.phase = FingerPhase::Down;
    if (_next) _next->KeyDown(key);
}

void InputRecorder::KeyUp(const std::string& key) {
    InputScript::Entry& e = Add(InputScript::Entry::Kind::Key);
    e.keys.push_back(key);
    e.phase = FingerPhase::Up;
    if (_next) _next->KeyUp(key);
}

void InputRecorder::Finger(int finger, FingerPhase phase, Vector2 pixels) {
    // The next sink gets the raw call, even one changed or dropped below: a second Down of finger
    // 1 goes on as Down but is recorded as Move.
    if (_next) _next->Finger(finger, phase, pixels);
    // Written as the touch input takes it, so that the script reads back: a finger that goes down
    // again moves there, and a finger that is not down neither moves nor lifts.
    auto down = std::find(_fingersDown.begin(), _fingersDown.end(), finger);
    if (phase == FingerPhase::Down && down != _fingersDown.end()) phase = FingerPhase::Move;
    if (phase != FingerPhase::Down && down == _fingersDown.end()) return;
    if (finger < 0 || finger > InputScript::kMaxFinger) return;
    if (phase == FingerPhase::Down) _fingersDown.push_back(finger);
    // `down` is still a valid iterator: an Up without its Down has returned above, and push_back
    // runs for Down alone.
    if (phase == FingerPhase::Up) _fingersDown.erase(down);
    InputScript::Entry& e = Add(InputScript::Entry::Kind::Finger);
    e.finger = finger;
    e.phase = phase;
    e.position = pixels;
}

void InputRecorder::MouseMove(Vector2 pixels) {
    Add(InputScript::Entry::Kind::MouseMove).position = pixels;
    if (_next) _next->MouseMove(pixels);
}

void InputRecorder::MouseLeave() {
    Add(InputScript::Entry::Kind::MouseLeave);
    if (_next) _next->MouseLeave();
}

void InputRecorder::ScreenSize(Vector2 pixels) {
    Add(InputScript::Entry::Kind::Screen).position = pixels;
    if (_next) _next->ScreenSize(pixels);
}

void InputRecorder::EndFrame(float delta) {
    _steps.push_back(delta);
    // The float is widened before summing, and Text prints that same widened value, so adding up
    // the printed steps gives these times again.
    _time += static_cast<double>(delta);
}

std::string InputRecorder::Text() const {
    // One event a line and ten steps a line, so that a recording reads and compares line by line.
    std::string out = "{\"screen\": " + Json::array({_screen.x, _screen.y}).dump() + ",\n";
    if (!_origin.empty()) out += " \"origin\": " + _origin + ",\n";
    out += " \"steps\": [";
    for (size_t i = 0; i < _steps.size(); ++i) {
        if (i > 0) out += i % 10 == 0 ? ",\n  " : ", ";
        out += Json(static_cast<double>(_steps[i])).dump();
    }
    out += "],\n \"events\": [";
    for (size_t i = 0; i < _entries.size(); ++i) {
        out += i == 0 ? "\n  " : ",\n  ";
        out += InputScript::ToJson(_entries[i]).dump();
    }
    out += "\n ]}\n";
    return out;
}

bool InputRecorder::Save(const std::string& path, std::string* error) const {
    std::string why;
    if (!OutputFile::WriteWhole(path, Text(), &why)) {
        if (error) *error = "cannot write the recording to " + path + ": " + why;
        return false;
    }
    return true;
}

}  // namespace engine
