/*
 * Builds the pop-up for one question at a time by cloning the template button for each answer, and
 * routes a tap back to the caller. Ask numbers the questions, and the buttons keep the number they
 * were made under, so a tap can tell whether its question is still showing. A tap runs the
 * answer's own callback, then onAnswer, then closes the pop-up unless one of the two asked again.
 */
#include "kit/modules/ask/AskPopup.h"

#include "engine/content/ObjectCloner.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "kit/modules/ask/AskPopupAnimation.h"
#include "kit/modules/ask/Question.h"

namespace kit {

void AskPopup::OnCreate() {
    if (answerButtonPrefab)
        answerButtonPrefab->gameObject().SetActive(false);
    else
        engine::Log::Warning("AskPopup on " + gameObject().Path() + " has no answerButtonPrefab");
}

void AskPopup::Ask(std::shared_ptr<const Question> question,
                   std::function<void(const QuestionAnswer&)> onAnswer) {
    // Question 1's buttons capture 1; once a second question raises _asked to 2, a late tap on
    // them is ignored.
    const uint64_t asked = ++_asked;
    _answered = false;
    gameObject().SetActive(true);
    if (popupAnimation) {
        // A fade-out still under way from the previous answer must not hide this question when it ends.
        popupAnimation->StopAllRoutines();
        popupAnimation->AnimateIn({});
    }
    for (engine::Button* b : _buttons) {
        if (!b->IsAlive()) continue;
        b->gameObject().SetActive(false);  // out of the layout at once; gone at the end of the frame
        engine().Destroy(&b->gameObject());
    }
    _buttons.clear();
    if (questionText) questionText->SetText(question->Text());
    if (!answerButtonPrefab) return;
    engine::GameObject& templ = answerButtonPrefab->gameObject();
    const auto& answers = question->QuestionAnswers();
    for (size_t i = 0; i < answers.size(); ++i) {
        engine::GameObject* copy = engine::ObjectCloner::Clone(templ, templ.transform().Parent());
        if (!copy) continue;
        copy->SetActive(true);
        auto* button = copy->GetComponent<engine::Button>();
        if (!button) continue;
        // The button's target graphic takes the answer's colour; without one, a graphic on the
        // copy itself does.
        if (engine::Graphic* image =
                button->targetGraphic ? button->targetGraphic.Get() : copy->GetComponent<engine::Graphic>())
            image->SetColor(answers[i].Color());
        _buttons.push_back(button);
        if (auto* label = copy->GetComponentInChildren<engine::Text>(true))
            label->SetText(answers[i].Answer());
        // Capturing the shared pointer keeps the answers alive while the click runs, even if a
        // follow-up replaces the question.
        button->OnClick.Add(*this, [this, question, i, onAnswer, asked] {
            if (asked != _asked || _answered) return;
            // Set before the callbacks: a follow-up's Ask clears the flag again, and setting it
            // afterwards would leave the new buttons ignoring taps.
            _answered = true;
            const QuestionAnswer& answer = question->QuestionAnswers()[i];
            answer.Select();
            // Runs after Select, so AskManager already sees a follow-up as its current question
            // here.
            if (onAnswer) onAnswer(answer);
            // The callback may have asked a follow-up: that one is on screen now and stays.
            if (asked != _asked) return;
            if (popupAnimation)
                popupAnimation->AnimateOut([this] { gameObject().SetActive(false); });
            else
                gameObject().SetActive(false);
        });
    }
}

void AskPopup::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<AskPopup>(
         "AskPopup", "The question pop-up: a text and one button per answer, sliding and fading in and out.")
        .BS_FIELD(questionText, "The label the question is written into.")
        .BS_FIELD(answerButtonPrefab,
                  "The answer button copied once per answer; hidden when the pop-up is created.")
        .BS_FIELD(popupAnimation, "How the pop-up slides and fades in and out.");
}

}  // namespace kit
