#pragma once
// The question pop-up: the question's text and one coloured button per answer, copied from a template
// button that sits hidden in the pop-up's layout, so the copies follow it in answer order. Choosing an
// answer runs its callback, tells the module and fades the pop-up out. A question takes one answer: the
// buttons ignore further taps while the pop-up fades out.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Text;
class TypeRegistry;
}  // namespace engine

namespace kit {

class AskPopupAnimation;
class Question;
class QuestionAnswer;

class AskPopup : public engine::Component {
public:
    /// Shows the question.
    engine::Text* questionText = nullptr;
    /// The template answer button, hidden when the pop-up is created and copied once per answer.
    engine::Button* answerButtonPrefab = nullptr;
    AskPopupAnimation* popupAnimation = nullptr;

    void OnCreate() override;
    /// Shows `question` with fresh answer buttons; `onAnswer` gets the chosen answer.
    void Ask(std::shared_ptr<const Question> question, std::function<void(const QuestionAnswer&)> onAnswer);

    /// The answer buttons of the question on screen.
    const std::vector<engine::Button*>& Buttons() const { return _buttons; }

    static void Register(engine::TypeRegistry& registry);

private:
    std::vector<engine::Button*> _buttons;
    // Counts the questions shown, so an answer knows whether its question is still the one on screen.
    uint64_t _asked = 0;
    bool _answered = false;
};

}  // namespace kit
