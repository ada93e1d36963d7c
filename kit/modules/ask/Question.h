#pragma once
// A multiple-choice question: its text and its answers, in the order their buttons appear.
#include <string>
#include <vector>

#include "kit/modules/ask/QuestionAnswer.h"

namespace kit {

class Question {
public:
    Question(std::string text, std::vector<QuestionAnswer> answers)
        : _text(std::move(text)), _answers(std::move(answers)) {}

    const std::string& Text() const { return _text; }
    const std::vector<QuestionAnswer>& QuestionAnswers() const { return _answers; }

private:
    std::string _text;
    std::vector<QuestionAnswer> _answers;
};

}  // namespace kit
