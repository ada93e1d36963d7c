/*
 * Turns time while the game is on into balls, at most one per frame. Start-up caches the ball
 * manager and follows the game-on flag, and each update then fills a timer that, once full,
 * requests a ball and pushes it.
 */
#include "game/ballsystem/CustomSpawner.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/ballsystem/Ball.h"
#include "game/ballsystem/BallManager.h"
#include "game/core/UpgradeableValue.h"
#include "kit/modules/gameloop/GameManager.h"

namespace game {

void CustomSpawner::OnStart() {
    _ballManager = BallManager::Instance();
    if (kit::GameManager* game = kit::GameManager::Instance()) {
        // Read once here as well as subscribed to, so a game already on spawns without waiting for
        // a change.
        _isGameOn = game->IsGameOn().Value();
        _gameOn = game->IsGameOn().OnValueChanged.Subscribe(*this, [this](bool on) { _isGameOn = on; });
    }
}

void CustomSpawner::OnUpdate() {
    if (!_isGameOn) return;
    // Counts balls, not seconds: at 4 balls/s and 0.1 s frames it goes 0.4, 0.8, 1.2, and the
    // third frame spawns. Without a rate it stays put.
    _spawnTimer += engine().time().DeltaTime() * (spawnRate ? spawnRate->CurrentValue() : 0.0f);
    if (_spawnTimer < 1.0f) return;
    _spawnTimer = 0.0f;
    if (!_ballManager) return;
    const engine::Vector3 at = spawnPoint ? spawnPoint->transform().Position() : transform().Position();
    if (Ball* ball = _ballManager->SpawnBall(at, engine::IdentityRotation())) ball->AddForce(startForce);
}

void CustomSpawner::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<CustomSpawner>(
         "CustomSpawner",
         "Spawns balls at a fixed rate from a point, without a tube (test and sandbox scenes).")
        .BS_FIELD(spawnRate, "Balls per second of game time.", "balls/s")
        .BS_FIELD(spawnPoint, "Where balls are placed.")
        .BS_FIELD(startForce, "Velocity each ball starts with.", "units/s");
}

}  // namespace game
