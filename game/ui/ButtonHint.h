#pragma once
// A lesson on a HUD button, shown by a ring that pulses out around it. It serves the purchase button
// on its own object: GATE is wanted while the next gate is free, an upgrade button while its next
// level can be bought and paid for, BALL while the wallet holds a ball's cost; in each case only while
// a game is on and running. It is followed by the first purchase the button makes.
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "kit/ui/Hint.h"

namespace engine {
class Image;
class RectTransform;
class TypeRegistry;
}  // namespace engine

namespace game {

class BuyGateButton;
class SpawnBallButton;
class UpgradeValueButton;

class ButtonHint : public kit::Hint {
public:
    /// The ring drawn over the button; it grows and fades out once per pulse.
    engine::RectTransform* pulse = nullptr;
    /// Seconds of one pulse.
    float pulseSeconds = 0.9f;
    /// Scale the ring grows to by the end of a pulse.
    float pulseScale = 1.25f;

    void OnStart() override;
    static void Register(engine::TypeRegistry& registry);

protected:
    void UpdateWanted() override;
    void Animate(float seconds) override;

private:
    void Bought() { Follow(); }

    engine::Ref<BuyGateButton> _buyGate;
    engine::Ref<UpgradeValueButton> _upgrade;
    engine::Ref<SpawnBallButton> _spawnBall;
    engine::Subscription _bought;
    engine::Image* _pulseImage = nullptr;
    float _pulseAlpha = 1.0f;  // as authored
};

}  // namespace game
