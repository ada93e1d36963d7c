#pragma once
// Pauses and unpauses a running game by freezing the global time scale; pauses by itself when the
// application loses focus.
#include "engine/core/Component.h"
#include "kit/core/StoreValue.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class GameManager;

class GamePauseManager : public engine::Component {
public:
    /// Pause when the application loses focus.
    bool canPauseOnLoseFocus = true;
    /// The game loop; when empty, the GameManager on the same object is taken at creation.
    GameManager* gameManager = nullptr;

    void OnCreate() override;
    void OnFocusChanged(bool hasFocus) override;
    /// A pause still in force when its scene goes ends with it: time runs again for the next.
    void OnDestroy() override;

    /// The state is InGame.
    bool CanPauseOrUnpause() const;
    /// InGame and not paused.
    bool CanPause() const;
    /// InGame and paused.
    bool CanUnPause() const;
    /// Pauses or unpauses; true when the pause state was changed. Only while InGame.
    bool SetPause(bool pause);
    bool Pause() { return SetPause(true); }
    bool UnPause() { return SetPause(false); }
    /// Lifts a pause in whatever state the game is (unpauses as SetPause(false) does); the game loop
    /// calls it when a game ends, so a win or a loss never stays frozen under the pause panel.
    /// True when the game was paused.
    bool EndPause();
    void PauseFromEvent() { Pause(); }
    void UnPauseFromEvent() { UnPause(); }

    StoreValueSimple<bool>& IsPaused() { return _isPaused; }
    const StoreValueSimple<bool>& IsPaused() const { return _isPaused; }

    static void Register(engine::TypeRegistry& registry);

private:
    StoreValueSimple<bool> _isPaused{false};
};

}  // namespace kit
