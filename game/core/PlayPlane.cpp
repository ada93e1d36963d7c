#include "game/core/PlayPlane.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace game {

engine::Vector3 GetWorldPositionOnPlane(const engine::Vector2& screenPosition, const engine::Camera& camera) {
    engine::Vector3 hit;
    if (camera.ScreenPointToPlane(screenPosition, 0.0f, hit)) return hit;
    // A ray parallel to the plane, or one pointing away from it, has no point there.
    engine::Vector3 p = camera.transform().Position();
    return {p.x, p.y, 0.0f};
}

}  // namespace game
