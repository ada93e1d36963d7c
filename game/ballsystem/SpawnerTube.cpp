/*
 * Relays a call on this object to the spawner found above it at creation, so an animation can time
 * the launch.
 */
#include "game/ballsystem/SpawnerTube.h"

#include "engine/content/TypeRegistry.h"
#include "game/ballsystem/BallAutoSpawner.h"

namespace game {

void SpawnerTube::OnCreate() {
    _autoSpawner = GetComponentInParent<BallAutoSpawner>(true);
}

void SpawnerTube::SpawnBall() {
    // With no spawner above, the call does nothing.
    if (_autoSpawner) _autoSpawner->Spawn();
}

void SpawnerTube::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<SpawnerTube>("SpawnerTube",
                                     "On a tube's animated part: its spawn animation calls it to launch the "
                                     "spawner's ball at the right moment.")
        .BS_METHOD(SpawnBall);
}

}  // namespace game
