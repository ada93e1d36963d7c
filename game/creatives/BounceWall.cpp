/*
 * Gives the sliding wall its recoil: 0.2 backwards along the forward axis of its `direction`
 * object, or of the wall itself when none is set, whatever the collision was.
 */
#include "game/creatives/BounceWall.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace game {

engine::Vector3 BounceWall::RecoilPunch(const engine::Collision&) const {
    const engine::Transform& axis = direction ? direction->transform() : transform();
    return axis.Forward() * -0.2f;
}

void BounceWall::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<BounceWall, Bouncer>("BounceWall",
                                             "A bounce wall the player slides over the play plane with a "
                                             "finger; it throws balls off along its direction.");
}

}  // namespace game
