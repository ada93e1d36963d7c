/*
 * Gives the shared bouncer behaviour a recoil that follows the strike, pushing the body along the
 * first contact's normal.
 */
#include "game/cornersystem/BounceCorner.h"

#include "engine/content/TypeRegistry.h"
#include "engine/physics/Collision.h"

namespace game {

engine::Vector3 BounceCorner::RecoilPunch(const engine::Collision& collision) const {
    // Without a contact there is no normal to read, so the body gets a zero punch.
    if (collision.ContactCount() == 0) return engine::Vector3(0.0f);
    return collision.GetContact(0).normal * 0.2f;
}

void BounceCorner::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<BounceCorner, Bouncer>(
        "BounceCorner",
        "A bounce corner the player turns a quarter with each tap; it throws balls off along its up axis.");
}

}  // namespace game
