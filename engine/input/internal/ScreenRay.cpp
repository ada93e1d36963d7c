/*
 * Converts a screen pixel into a world-space ray by undoing the camera's projection, and
 * intersects such rays with planes. Degenerate input gives a default ray or false instead of a
 * division by nearly zero.
 */
#include "engine/input/internal/ScreenRay.h"

#include <cmath>

namespace engine {

Ray ScreenPointToRay(const Vector2& screenPixels, const Vector2& screenSize, const Matrix4& view,
                     const Matrix4& projection) {
    Ray ray;
    if (screenSize.x <= 0.0f || screenSize.y <= 0.0f) return ray;
    const Matrix4 clipFromWorld = projection * view;
    const float det = glm::determinant(clipFromWorld);
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) return ray;
    const Matrix4 worldFromClip = glm::inverse(clipFromWorld);

    // Maps pixels to clip space -1..1: on a screen 1080 wide, x = 0 gives -1, 540 gives 0 and 1080
    // gives 1.
    const float nx = screenPixels.x / screenSize.x * 2.0f - 1.0f;
    const float ny = screenPixels.y / screenSize.y * 2.0f - 1.0f;
    // Unproject the same pixel on the near and the far plane; the ray runs from one to the other.
    Vector4 nearPoint = worldFromClip * Vector4(nx, ny, -1.0f, 1.0f);
    Vector4 farPoint = worldFromClip * Vector4(nx, ny, 1.0f, 1.0f);
    if (std::abs(nearPoint.w) < 1e-12f || std::abs(farPoint.w) < 1e-12f) return ray;
    const Vector3 a = Vector3(nearPoint) / nearPoint.w;
    const Vector3 b = Vector3(farPoint) / farPoint.w;
    const Vector3 d = b - a;
    const float len = glm::length(d);
    // The negated test also catches a NaN length.
    if (!(len > 1e-12f)) return ray;
    ray.origin = a;
    ray.direction = d / len;
    return ray;
}

bool IntersectPlane(const Ray& ray, const Vector3& planePoint, const Vector3& planeNormal, Vector3& hit) {
    const float denom = glm::dot(planeNormal, ray.direction);
    if (std::abs(denom) < 1e-8f) return false;
    // Distance along the ray in units of its direction. From height 5 looking straight down at a
    // plane at height 0 with an upward normal, -5 / -1 gives t = 5. The length of the normal
    // cancels out.
    const float t = glm::dot(planePoint - ray.origin, planeNormal) / denom;
    if (t < 0.0f) return false;
    hit = ray.GetPoint(t);
    return true;
}

}  // namespace engine
