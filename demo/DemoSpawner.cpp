#include "demo/DemoSpawner.h"

#include "engine/animation/Animator.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

namespace demo {

void DemoSpawner::OnUpdate() {
    if (_dropped >= maxBalls) return;
    _timer += engine().time().DeltaTime();
    if (_timer < interval) return;
    _timer -= interval;
    // With an animator the drop waits for its event; without one it happens now.
    if (!animator || !animator->Play("Spawn")) Drop();
}

void DemoSpawner::Drop() {
    if (!ballPrefab || _dropped >= maxBalls) return;
    engine::Transform& at = spawnPoint ? spawnPoint->transform() : transform();
    engine::GameObject* ball = ballPrefab->Instantiate(at.Position(), engine::IdentityRotation());
    if (!ball) return;
    ++_dropped;
    // A little sideways spread so the balls do not stack in one column.
    engine::Vector3 v = startVelocity + engine::Vector3(engine().random().Range(-0.6f, 0.6f), 0.0f, 0.0f);
    if (auto* rb = ball->GetComponent<engine::Rigidbody>()) rb->SetVelocity(v);
}

void DemoSpawner::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<DemoSpawner>("DemoSpawner")
        .BS_FIELD(ballPrefab)
        .BS_FIELD(spawnPoint)
        .BS_FIELD(animator)
        .BS_FIELD(interval)
        .BS_FIELD(maxBalls)
        .Range(0, 10000)
        .BS_FIELD(startVelocity)
        .BS_METHOD(Drop)
        .Check([](const DemoSpawner& s, engine::ReadContext& ctx) {
            engine::Animator::CheckHasState(s.animator, "Spawn", "animator", ctx);
        });
}

}  // namespace demo
