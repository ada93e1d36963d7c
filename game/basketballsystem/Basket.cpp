/*
 * Counts down from the required number of balls as distinct ones enter the trigger, and shows the
 * progress. A ball passes the tag and identifier checks, is recorded, and then lowers the health,
 * whose setter is the one place that redraws the bar and label. The ball is told of its score
 * after that.
 */
#include "game/basketballsystem/Basket.h"

#include <algorithm>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ballsystem/Ball.h"
#include "game/ui/Bar.h"
#include "kit/modules/sound/SoundData.h"

namespace game {

void Basket::OnCreate() {
    // The health field starts at 0, so a nonzero requirement counts as a change and draws the
    // opening state, such as 0/30 with an empty bar.
    SetCurrentHealth(maxHealth);
}

void Basket::SetCurrentHealth(int32_t value) {
    if (value == _currentHealth) return;
    _currentHealth = value;
    auto* tweens = engine().GetSystem<engine::TweenEngine>();
    if (engine::Image* fill = fillImage.Get(); tweens && fill) tweens->Kill(*fill);
    const float required = static_cast<float>(maxHealth);
    // With 30 required and 12 left the bar gets 1 - 12/30 = 0.6; at -1 left it gets slightly more
    // than 1. The zero check avoids a division by zero.
    if (bar && maxHealth != 0) bar->SetCurrentValue(1.0f - static_cast<float>(_currentHealth) / required);
    engine::Text* shown = text.Get();
    if (!shown) return;
    shown->SetText(std::to_string(maxHealth - _currentHealth) + "/" + std::to_string(maxHealth));
    if (!tweens) return;
    engine::Transform& label = shown->transform();
    // Balls can score faster than a punch ends: the running one is stopped and the scale reset, or
    // the next would start from a half-punched size.
    tweens->Kill(label);
    label.SetLocalScale(engine::Vector3(1.0f));
    tweens->PunchScale(label, engine::Vector3(0.2f), 0.2f, 10.0f, 1.0f);
}

void Basket::Damage() {
    SetCurrentHealth(_currentHealth - 1);
    if (goalFeedbacks) goalFeedbacks->Play();
}

void Basket::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Ball")) return;
    Ball* ball = other.GetComponentInParent<Ball>();
    if (!ball) return;
    // A ball counts once, however often it drops through.
    if (std::find(_ballsScored.begin(), _ballsScored.end(), ball->BallID()) != _ballsScored.end()) return;
    // Recorded by identifier, so a second collider of the same ball finds it here and is ignored.
    _ballsScored.push_back(ball->BallID());
    Damage();
    if (animator) animator->Play("Score");
    ball->ScoreGoalBasket(this);
    if (hitSound) hitSound->Play();
}

void Basket::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<Basket>("Basket",
                                "A basket of the basket scene: counts the balls that drop through it against "
                                "what it needs, with a fill bar.")
        .BS_FIELD(maxHealth, "Balls required.", "balls")
        .BS_FIELD(fillImage, "The fill image; its running tweens are killed at every change.")
        .BS_FIELD(text, "Shows scored/required.")
        .BS_FIELD(bar, "The fill bar, 0 at the start.")
        .BS_FIELD(goalFeedbacks, "Played for every counted ball.")
        .BS_FIELD(hitSound, "Played when a ball hits the basket.")
        .BS_FIELD(animator, "Plays \"Score\" for every counted ball.");
}

}  // namespace game
