#pragma once
// A breakable box that appears in the current chunk. Every ball contact takes one off its health
// (shown on the box) and punches the box; at 0 it breaks: the collider goes off, the box is hidden, a
// random reward from amountToAdd (lowest included, bound excluded) goes into the wallet with a
// floating "+N" (and a notification, unless another message is up), and OnDie is raised. The object
// itself stays, hidden, where it was.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/world/Vector2Int.h"

namespace engine {
class Animator;
class Collider;
class FeedbackPlayer;
class NumberPopup;
class TypeRegistry;
class WorldText;
}  // namespace engine

namespace kit {
class Wallet;
}

namespace game {

class Gift : public engine::Component {
public:
    /// Raised when the gift breaks.
    engine::Event<> OnDie;
    /// Raised with the new health on every change.
    engine::Event<int32_t> OnHealth;

    /// Range of the money reward: x the lowest, y the bound (never paid).
    Vector2Int amountToAdd{20, 45};
    /// Health when the gift starts.
    int32_t startHealth = 30;
    /// The visible box: punched on hits, hidden on breaking.
    engine::GameObject* body = nullptr;
    /// Shows the health.
    engine::WorldText* healthText = nullptr;
    /// The box's collider, switched off on breaking.
    engine::Collider* col = nullptr;
    /// Receives the reward.
    kit::Wallet* wallet = nullptr;
    /// Runs the vanish animation (GiftVanishAnimation hides the body when it has played).
    engine::Animator* animator = nullptr;
    /// Template of the floating "+N".
    engine::NumberPopup* damageNumber = nullptr;
    /// Played on every hit that does not break the gift.
    engine::FeedbackPlayer* damageFeedbacks = nullptr;
    /// Played when the gift breaks.
    engine::FeedbackPlayer* dieFeedbacks = nullptr;
    /// Played by the gift manager when the gift appears.
    engine::FeedbackPlayer* spawnFeedbacks = nullptr;
    /// Also tell the reward through the notification pop-up ("Gift opened! +N"), when no other
    /// message is showing.
    bool notifyReward = true;
    /// Seconds that message stays.
    float notifySeconds = 1.5f;

    int32_t CurrentHealth() const { return _currentHealth; }
    /// Stores and shows the health and raises OnHealth; at 0 or less the gift breaks. An equal value
    /// does nothing.
    void SetCurrentHealth(int32_t value);
    /// Plays spawnFeedbacks when set.
    void OnSpawn();
    /// The vanish animation has played: the body is hidden (again, harmlessly).
    void VanishAnimationDone();
    /// The reward paid when the gift broke (0 before).
    int32_t Reward() const { return _reward; }

    void OnStart() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    static void Register(engine::TypeRegistry& registry);

private:
    void Break();

    int32_t _currentHealth = 0;
    int32_t _reward = 0;
    bool _broken = false;  // breaks once, however the health is written afterwards
};

}  // namespace game
