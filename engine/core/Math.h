#pragma once
// Vector, quaternion and matrix types of the engine, on GLM.
//
// Coordinates follow the usual left-handed game convention: x to the right, y up, z forward (away from
// a default camera standing at negative z). Rotations are quaternions; Euler angles are in degrees and
// are applied z first, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace Vec3 {
inline constexpr Vector3 Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 One{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Back{0.0f, 0.0f, -1.0f};
}  // namespace Vec3

/// The identity rotation.
inline Quaternion IdentityRotation() {
    return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

/// Rotation from Euler angles in degrees (z, then x, then y).
Quaternion FromEuler(const Vector3& degrees);
/// Euler angles in degrees, each in [0, 360), of a rotation (inverse of FromEuler).
Vector3 ToEuler(const Quaternion& rotation);
/// Rotation of `degrees` about `axis` (need not be normalised).
Quaternion AngleAxis(float degrees, const Vector3& axis);
/// The shortest rotation turning direction `from` into direction `to` (neither need be normalised);
/// the identity when either is zero. Opposite directions turn half a circle about an axis at right
/// angles to them.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
/// The rotation whose forward axis (+z) points along `forward` and whose up axis leans as far towards
/// `up` as that allows; the identity for a zero `forward`. An `up` along `forward` is replaced by the
/// shortest turn from +z.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::Up);

/// Linear interpolation without clamping.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * t;
}
/// Clamps t to [0, 1].
inline float Clamp01(float t) {
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}
/// t of `value` between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
/// Moves `angle` in degrees into [0, 360).
float Repeat360(float degrees);
/// Shortest signed difference b - a between two angles in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

}  // namespace engine
