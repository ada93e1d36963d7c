#pragma once
// One answer of a question: its text, the colour of its button and what choosing it does.
#include <functional>
#include <string>

#include "engine/core/Color.h"

namespace kit {

class QuestionAnswer {
public:
    QuestionAnswer(std::string answer, engine::Color color, std::function<void()> callback)
        : _callback(std::move(callback)), _answer(std::move(answer)), _color(color) {}

    const std::string& Answer() const { return _answer; }
    const engine::Color& Color() const { return _color; }
    /// Runs the answer's callback, if it has one.
    void Select() const {
        if (_callback) _callback();
    }

private:
    std::function<void()> _callback;
    std::string _answer;
    engine::Color _color;
};

}  // namespace kit
