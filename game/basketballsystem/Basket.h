#pragma once
// A basketball-style target: every distinct ball that drops through its trigger counts once toward
// `maxHealth`, shown as scored/required on a label with a fill bar, a punch of the label, the "Score"
// animation, an effect set and a sound. Counting goes on past the target (31/30); nothing happens at 0.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Collider;
class FeedbackPlayer;
class Image;
class Text;
class TypeRegistry;
}  // namespace engine

namespace kit {
class SoundData;
}

namespace game {

class Bar;

class Basket : public engine::Component {
public:
    /// Balls required.
    int32_t maxHealth = 30;
    /// Its running tweens are killed at every change.
    engine::Ref<engine::Image> fillImage;
    /// Shows scored/required.
    engine::Ref<engine::Text> text;
    /// Fill bar, 0 at the start.
    engine::Ref<Bar> bar;
    /// Played for every counted ball.
    engine::FeedbackPlayer* goalFeedbacks = nullptr;
    kit::SoundData* hitSound = nullptr;
    /// Plays "Score" for every counted ball.
    engine::Animator* animator = nullptr;

    /// Balls still required (negative once more than required have come).
    int32_t CurrentHealth() const { return _currentHealth; }
    /// Stores the value and updates the bar and the label (with a punch); an equal value does nothing.
    void SetCurrentHealth(int32_t value);
    /// One ball fewer required, and the goal effects.
    void Damage();
    /// Identifiers of the balls counted so far.
    const std::vector<int32_t>& BallsScored() const { return _ballsScored; }

    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Register(engine::TypeRegistry& registry);

private:
    std::vector<int32_t> _ballsScored;
    int32_t _currentHealth = 0;
};

}  // namespace game
