#pragma once
// Rays from a camera through a point of the screen.
#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace engine {

/// The ray from the near plane through `screenPixels` (origin bottom-left, in pixels of a screen of
/// `screenSize` pixels) for a camera with these view and projection matrices (OpenGL clip space,
/// depth -1..1). Works for perspective and orthographic projections. A degenerate matrix or screen
/// gives a ray along +z from the origin.
Ray ScreenPointToRay(const Vector2& screenPixels, const Vector2& screenSize, const Matrix4& view,
                     const Matrix4& projection);

/// The point where `ray` meets the plane through `planePoint` with normal `planeNormal`; false (and
/// `hit` untouched) when the ray is parallel to the plane or the plane lies behind the origin.
bool IntersectPlane(const Ray& ray, const Vector3& planePoint, const Vector3& planeNormal, Vector3& hit);

}  // namespace engine
