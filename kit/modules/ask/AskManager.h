#pragma once
// The question module: asks the player a multiple-choice question in its pop-up, optionally freezing
// the game's time until an answer is chosen. One question at a time: a new one is dropped while one is
// open, or, when forced, replaces it (the replaced question's answers then never run).
#include <memory>

#include "engine/core/Component.h"
#include "kit/core/ISetup.h"

namespace engine {
class TypeRegistry;
}

namespace kit {

class AskPopup;
class Question;

class AskManager : public engine::Component, public ISetup {
public:
    static AskManager* Instance() { return s_instance; }

    /// The pop-up view.
    AskPopup* askPopup = nullptr;

    TarvelManager* GetTarvelManager() const override { return _tarvelManager; }
    /// Publishes the module and hides the pop-up.
    void Setup(TarvelManager* manager) override;
    void OnDestroy() override;

    /// Opens the question; with `freezeTime` the game's time scale is 0 until it is answered.
    void Ask(Question question, bool freezeTime, bool force);
    /// A question is open.
    bool IsAsking() const { return _isAsking; }
    /// The question last shown, or nullptr.
    const Question* CurrentQuestion() const { return _currentQuestion.get(); }

    static void Register(engine::TypeRegistry& registry);

private:
    static inline AskManager* s_instance = nullptr;
    bool _isAsking = false;
    // The open question froze the game's time.
    bool _freezesTime = false;
    std::shared_ptr<const Question> _currentQuestion;
    TarvelManager* _tarvelManager = nullptr;
};

}  // namespace kit
