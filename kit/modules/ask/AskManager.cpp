/*
 * Opens a question in the pop-up and tracks whether it still waits for an answer. Ask wraps the
 * question in a shared pointer held by both the pop-up and the answer callback, and stores it as
 * the current one. When the answer comes, comparing the two pointers shows whether a follow-up has
 * taken over, which decides if the asking flag and the time scale are released. Setup has to run
 * first, since it publishes the instance.
 */
#include "kit/modules/ask/AskManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "kit/core/TarvelManager.h"
#include "kit/core/TarvelTimeManager.h"
#include "kit/modules/ask/AskPopup.h"
#include "kit/modules/ask/Question.h"

namespace kit {

namespace {
void SetTimeScale(float scale) {
    if (TarvelTimeManager* time = TarvelTimeManager::Instance())
        time->SetTimeScale(scale);
    else
        engine::Log::Warning("AskManager: no time manager to set the time scale with");
}
}  // namespace

void AskManager::Setup(TarvelManager* manager) {
    _tarvelManager = manager;
    s_instance = this;
    if (askPopup)
        askPopup->gameObject().SetActive(false);
    else
        engine::Log::Warning("AskManager on " + gameObject().Path() + " has no askPopup");
}

void AskManager::OnDestroy() {
    // A newer instance that has already taken over the slot stays published.
    if (s_instance == this) s_instance = nullptr;
}

void AskManager::Ask(Question question, bool freezeTime, bool force) {
    if (!force && _isAsking) return;
    if (!askPopup) return;
    _isAsking = true;
    _freezesTime = freezeTime;
    if (freezeTime) SetTimeScale(0.0f);
    // A new allocation per call, so two askings of the same text still compare as different
    // questions.
    auto shown = std::make_shared<const Question>(std::move(question));
    _currentQuestion = shown;
    askPopup->Ask(shown, [this, shown, freezeTime](const QuestionAnswer& answer) {
        // An answer's callback may have asked a follow-up, which is the open question now: it stays
        // open, and keeps time frozen if it froze it.
        const bool followedUp = _currentQuestion != shown;
        if (!followedUp) _isAsking = false;
        // If this question froze time and its follow-up did not, the scale returns to 1; if both
        // froze it, it stays 0 for the follow-up.
        if (freezeTime && !(followedUp && _freezesTime)) SetTimeScale(1.0f);
        if (TarvelManager::UseDebug())
            engine::Log::Info("Question => <color=White>" + shown->Text() +
                              "</color> Answer => <color=White>" + answer.Answer() + "</color>");
    });
    if (TarvelManager::UseDebug())
        engine::Log::Info("Question => <color=White>" + shown->Text() + "</color>");
}

void AskManager::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<AskManager>("AskManager",
                                    "The question module: asks the player a question with one coloured "
                                    "button per answer, one question at a time.")
        .BS_FIELD(askPopup, "The pop-up that shows the question.");
}

}  // namespace kit
