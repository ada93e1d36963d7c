#pragma once
// An authored gate whose multiplier never changes: a ball that enters its trigger (a collider on the
// gate or below it) becomes `multiplyAmount` balls in all. Its label reads "X" and the amount and
// punches as balls come out.
#include <cstdint>

#include "engine/core/Component.h"
#include "game/ballsystem/IBallMultiplier.h"

namespace engine {
class TypeRegistry;
class GameObject;
class WorldText;
}  // namespace engine

namespace game {

class FixMultiplyGate : public engine::Component, public IBallMultiplier {
public:
    /// Exit speed when `adjustVelocity` is on (world units per second).
    float spawnForce = 5.0f;
    /// Balls after multiplication, the entering one included.
    int32_t multiplyAmount = 3;
    /// The exit point; its up direction is the exit direction.
    engine::GameObject* spawnPoint = nullptr;
    engine::WorldText* amountText = nullptr;
    /// Balls appear at `spawnPoint` instead of where the entering ball is.
    bool spawnFromCenter = false;
    /// Balls leave along `spawnPoint`'s up at `spawnForce` instead of keeping the entering ball's velocity.
    bool adjustVelocity = false;

    int32_t MultiplayAmount() const override { return multiplyAmount; }
    /// Always true: the choice of velocity is made in GetVelocity.
    bool ShouldAdjustVelocity() const override { return true; }
    engine::Vector3 VelocityDirection() const override;
    /// Punches the label unless a punch is already running.
    void OnMultiplay() override;
    bool CanMultiplay() const override { return true; }
    void StartMultiply(Ball&) override {}
    engine::Vector3 GetSpawnPoint(Ball& ball) override;
    engine::Vector3 GetVelocity(Ball& ball) override;

    void OnCreate() override;

    /// True while the label punch runs.
    bool IsAnimating() const { return _isAnimating; }
    static void Register(engine::TypeRegistry& registry);

private:
    bool _isAnimating = false;
};

}  // namespace game
