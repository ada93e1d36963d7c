#pragma once
// Records what a player does as an input script that replays it (the format of InputScript, as a
// recording with its frames' time steps): keys, fingers, the mouse pointer, screen sizes, and the
// engine's focus and quit notifications, each stamped with the start time of the frame it went into.
// It is a sink that passes everything on to the next one, so it sits in front of the real input.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/InputScript.h"

namespace engine {

class Engine;

class InputRecorder final : public InputScript::Sink {
public:
    /// Listens to the engine's focus and quit notifications while it lives; `screenSize` is the screen
    /// the run starts with; input goes on to `next` (may be nullptr).
    InputRecorder(Engine& engine, Vector2 screenSize, InputScript::Sink* next = nullptr);
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    void KeyDown(const std::string& key) override;
    void KeyUp(const std::string& key) override;
    void Finger(int finger, FingerPhase phase, Vector2 pixels) override;
    void MouseMove(Vector2 pixels) override;
    void MouseLeave() override;
    void ScreenSize(Vector2 pixels) override;

    /// What the run began from, written as the recording's origin: a JSON object's text ("" writes none).
    void SetOrigin(std::string origin) { _origin = std::move(origin); }
    /// The frame the input since the last call went into was stepped by `delta` seconds.
    void EndFrame(float delta);
    size_t FrameCount() const { return _steps.size(); }
    /// The recording as script text.
    std::string Text() const;
    /// Writes the text to `path`; false, with `error` saying why, when it cannot.
    bool Save(const std::string& path, std::string* error) const;

private:
    InputScript::Entry& Add(InputScript::Entry::Kind kind);

    Engine* _engine;
    InputScript::Sink* _next;
    Vector2 _screen;
    std::string _origin;
    double _time = 0.0;  // start of the current frame, summed from the steps as a replay sums them
    std::vector<float> _steps;
    std::vector<InputScript::Entry> _entries;
    std::vector<int> _fingersDown;
    EventHandle _focusHandle, _quitHandle;
};

}  // namespace engine
