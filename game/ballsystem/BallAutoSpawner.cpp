#include "game/ballsystem/BallAutoSpawner.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/deform/StretchDeformer.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/geometry/Mesh.h"
#include "engine/input/TouchInput.h"
#include "engine/render/MeshRenderer.h"
#include "game/ballsystem/Ball.h"
#include "game/ballsystem/BallManager.h"
#include "game/core/LevelManager.h"
#include "game/core/UpgradeableValue.h"
#include "kit/modules/gameloop/GameManager.h"

namespace game {

void BallAutoSpawner::OnStart() {
    _ballManager = BallManager::Instance();
    _levelManager = LevelManager::Instance();
    if (kit::GameManager* game = kit::GameManager::Instance()) {
        _isGameOn = game->IsGameOn().Value();
        _gameOn = game->IsGameOn().OnValueChanged.Subscribe(*this, [this](bool on) { _isGameOn = on; });
    }
    if (LevelManager* levels = _levelManager.Get()) {
        // After a camera move the first launch comes once the timer covers the last 0.15 of a period.
        _canPlay = levels->OnCanPlay.Subscribe(*this, [this](bool canPlay) {
            if (canPlay) _spawnTimer = 0.85f;
        });
    }
    if (stretch && mesh && mesh->mesh) {
        // The deformer works on its own copy; the shared mesh is never changed.
        stretch->SetMesh(*mesh->mesh);
        if (modifyObject && mesh->gameObject().Id() == modifyObject->Id()) mesh->mesh.reset();
    }
    if (spawnRate)
        _spawnRateLevel = spawnRate->OnLevelChanged.Subscribe(*this, [this](int32_t) {
            if (upgradeFeedbacks) upgradeFeedbacks->Play();
        });
}

void BallAutoSpawner::OnDisable() {
    _spawnRateLevel.End();
}

void BallAutoSpawner::OnUpdate() {
    // Re-applied every frame, the animated stretch shows while the tube plays its animation too.
    if (stretch) stretch->NotifyMeshChanged();
    const engine::TouchInput* input = engine().GetSystem<engine::TouchInput>();
    if (input && engine().DeveloperTools() && input->GetKeyDown(engine::Key::Space)) SpawnBall();
    // Launches asked for during the last animation come whatever the state, as that one's did.
    if (_queuedLaunches > 0 && !_isAnimating) {
        --_queuedLaunches;
        SpawnBall();
    }
    const LevelManager* levels = _levelManager.Get();
    const bool canPlay = !levels || levels->CanPlay();
    if (!_isGameOn || !_isChunkActive || !canPlay || _isAnimating) return;
    _spawnTimer += engine().time().DeltaTime() * (spawnRate ? spawnRate->CurrentValue() : 0.0f);
    if (_spawnTimer >= 1.0f) SpawnBall();
}

void BallAutoSpawner::SetChunkActive(bool value) {
    _isChunkActive = value;
    // Balls launched into a finished chunk would fall through its gates while the camera moves on.
    if (!value) _queuedLaunches = 0;
}

void BallAutoSpawner::SpawnBall() {
    // Restarting the animation would lose the ball it is about to launch: each launch asked for
    // gets an animation and a ball of its own.
    if (_isAnimating) {
        ++_queuedLaunches;
        return;
    }
    const float rate = spawnRate ? spawnRate->CurrentValue() : 0.0f;
    _isAnimating = true;
    if (animator) {
        // A faster rate plays the animation faster, at most twice its authored speed.
        animator->SetFloat("Speed", std::min(rate + 0.2f, 2.0f));
        if (animator->Play("Spawn")) return;
    }
    // Nothing to animate: the launch is now.
    Spawn();
}

void BallAutoSpawner::Spawn() {
    _isAnimating = false;
    // Looks again in case the manager did not exist yet at OnStart.
    if (!_ballManager) _ballManager = BallManager::Instance();
    if (_ballManager) {
        const engine::Vector3 at = spawnPoint ? spawnPoint->transform().Position() : transform().Position();
        // AddForce replaces the velocity, so startForce acts as the launch velocity whatever the
        // ball's mass.
        if (Ball* ball = _ballManager->SpawnBall(at, engine::IdentityRotation())) ball->AddForce(startForce);
    }
    // Reset even when no ball came out, so a failed launch waits a full period before the next
    // try.
    _spawnTimer = 0.0f;
    if (spawnFeedbacks) spawnFeedbacks->Play();
}

void BallAutoSpawner::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<BallAutoSpawner>("BallAutoSpawner",
                                         "A spawner tube: launches balls at the upgradeable spawn rate while "
                                         "its chunk is current, with a squash animation per launch.")
        .BS_FIELD(spawnFeedbacks, "Played at each launch.")
        .BS_FIELD(upgradeFeedbacks, "Played when the spawn rate is upgraded.")
        .BS_FIELD(spawnRate,
                  "The upgradeable value giving launches per second of game time (before the animation's own "
                  "length).")
        .BS_FIELD(spawnPoint, "Where balls are placed.")
        .BS_FIELD(mesh, "The renderer of the tube's mesh.")
        .BS_FIELD(stretch, "Deforms the tube during a launch; the \"Spawn\" state animates its factor.")
        .BS_FIELD(modifyObject, "The object holding the deformed mesh.")
        .BS_FIELD(animator, "Plays the state \"Spawn\" and reads its parameter \"Speed\".")
        .BS_FIELD(startForce, "Launch velocity of each ball.", "units/s")
        .BS_METHOD(SpawnBall)
        .BS_METHOD(Spawn)
        .Check([](const BallAutoSpawner& s, engine::ReadContext& ctx) {
            engine::Animator::CheckHasState(s.animator, "Spawn", "animator", ctx);
        });
}

}  // namespace game
