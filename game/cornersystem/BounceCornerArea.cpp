/*
 * Forwards collisions with objects tagged "Ball" to a bouncer looked up once at creation, and
 * ignores other collisions.
 */
#include "game/cornersystem/BounceCornerArea.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "game/cornersystem/IBounce.h"

namespace game {

void BounceCornerArea::OnCreate() {
    _bounce = GetComponentInParent<IBounce>(true);
    // The Ref empties when the bouncer's component is destroyed, which the plain interface pointer
    // cannot show. If the cast yields null, Bouncer() returns nullptr and strikes do nothing.
    _bounceRef = dynamic_cast<engine::Component*>(_bounce);
}

void BounceCornerArea::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Ball")) return;
    if (IBounce* bounce = Bouncer()) bounce->Bounce(collision);
}

void BounceCornerArea::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<BounceCornerArea>("BounceCornerArea",
                                          "The collider side of a bouncer: hands every ball that strikes it "
                                          "to the bouncer on its object or above it.");
}

}  // namespace game
