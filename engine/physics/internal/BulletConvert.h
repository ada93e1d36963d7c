#pragma once
// Conversions between engine maths and Bullet's; for the physics sources only.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/Math.h"

namespace engine {

inline btVector3 ToBt(const Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(const Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

}  // namespace engine
