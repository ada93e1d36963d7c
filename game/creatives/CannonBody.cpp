/*
 * Relays the firing moment of an animation to the cannon, which is looked up through the parents
 * on each call; without one, the call does nothing.
 */
#include "game/creatives/CannonBody.h"

#include "engine/content/TypeRegistry.h"
#include "game/creatives/AimSpawner.h"

namespace game {

void CannonBody::Shoot() {
    if (AimSpawner* cannon = GetComponentInParent<AimSpawner>()) cannon->SpawnBall();
}

void CannonBody::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<CannonBody>(
         "CannonBody",
         "The cannon's animated body: its \"Shoot\" animation fires the cannon at the moment of firing.")
        .BS_METHOD(Shoot);
}

}  // namespace game
