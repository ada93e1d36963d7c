/*
 * The spawner is looked up once, at creation, and kept as a plain pointer; if none was found,
 * SpawnBall does nothing.
 */
#include "game/ballsystem/SpawnerTube.h"

#include "engine/content/TypeRegistry.h"
#include "game/ballsystem/BallAutoSpawner.h"

namespace game {

void SpawnerTube::OnCreate() {
    _autoSpawner = GetComponentInParent<BallAutoSpawner>(true);
}

void SpawnerTube::SpawnBall() {
    if (_autoSpawner) _autoSpawner->Spawn();
}

void SpawnerTube::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<SpawnerTube>("SpawnerTube").BS_METHOD(SpawnBall);
}

}  // namespace game
