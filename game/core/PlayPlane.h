#pragma once
// The play plane: the world plane z = 0 that every world-space drag projects the finger onto.
#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace game {

/// Where the camera's ray through `screenPosition` (pixels from the bottom-left) meets the plane
/// z = 0; the camera's own position projected straight onto the plane when the ray misses it.
engine::Vector3 GetWorldPositionOnPlane(const engine::Vector2& screenPosition, const engine::Camera& camera);

}  // namespace game
