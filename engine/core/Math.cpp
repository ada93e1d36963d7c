#include "engine/core/Math.h"

#include <cmath>

namespace engine {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    float len = glm::length(axis);
    if (len <= 0.0f) return IdentityRotation();
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    float lf = glm::length(from), lt = glm::length(to);
    if (lf <= 1e-12f || lt <= 1e-12f) return IdentityRotation();
    Vector3 a = from / lf, b = to / lt;
    float cosine = glm::dot(a, b);
    if (cosine < -0.999999f) {
        // Opposite: any axis at right angles to `a` turns it round.
        Vector3 axis = glm::cross(Vec3::Right, a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(Vec3::Up, a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    Vector3 axis = glm::cross(a, b);
    Quaternion q(1.0f + cosine, axis.x, axis.y, axis.z);
    return glm::normalize(q);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    float lf = glm::length(forward);
    if (lf <= 1e-12f) return IdentityRotation();
    Vector3 f = forward / lf;
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) return FromToRotation(Vec3::Forward, f);
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quaternion FromEuler(const Vector3& degrees) {
    // Applied z, then x, then y: q = qy * qx * qz.
    return AngleAxis(degrees.y, Vec3::Up) * AngleAxis(degrees.x, Vec3::Right) *
           AngleAxis(degrees.z, Vec3::Forward);
}

float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    // Values within float noise of a full turn read as 0.
    if (std::fabs(r - 360.0f) < 1e-4f || std::fabs(r) < 1e-4f) r = 0.0f;
    return r;
}

float DeltaAngle(float a, float b) {
    float d = Repeat360(b - a);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

Vector3 ToEuler(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    // Rotation matrix of q = Ry * Rx * Rz; read the angles back from its entries.
    glm::mat3 m = glm::mat3_cast(q);
    // glm is column-major: m[col][row].
    float sinX = -m[2][1];
    sinX = sinX > 1.0f ? 1.0f : (sinX < -1.0f ? -1.0f : sinX);
    float x = std::asin(sinX);
    float y, z;
    if (std::fabs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Repeat360(glm::degrees(x)), Repeat360(glm::degrees(y)), Repeat360(glm::degrees(z))};
}

}  // namespace engine
