#pragma once
// Generated meshes centred on the origin, with normals, texture coordinates and front faces wound
// clockwise seen from outside. Sizes are in world units; counts below the minimum are raised to it.
#include <cstdint>
#include <memory>

#include "engine/core/EnumTable.h"
#include "engine/core/Math.h"

namespace engine {

class Mesh;

/// A UV sphere; at least 3 segments around and 2 rings from pole to pole.
std::shared_ptr<Mesh> MakeSphere(float radius = 0.5f, int segments = 24, int rings = 16);
/// A box with one flat face per side.
std::shared_ptr<Mesh> MakeBox(const Vector3& size = Vector3(1.0f));
/// An upright cylinder (along y), capped; at least 3 segments.
std::shared_ptr<Mesh> MakeCylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
/// A bar along x with round ends (a capsule): `length` end to end, at least 2 x `radius`; the straight
/// middle is cut into `lengthSegments` bands (so blend shapes and bends have vertices to move).
std::shared_ptr<Mesh> MakeRoundedBar(float length = 2.0f, float radius = 0.1f, int segments = 16,
                                     int lengthSegments = 8);
/// A flat rectangle in the x-y plane facing -z (towards a default camera).
std::shared_ptr<Mesh> MakeQuad(const Vector2& size = Vector2(1.0f));

enum class PrimitiveKind : int32_t { None = 0, Sphere, Box, Cylinder, RoundedBar, Quad };

/// The names content and messages use for the values.
const EnumTable<PrimitiveKind>& NameTable(PrimitiveKind);
/// One generated mesh per (kind, size, segments), made on first use and shared afterwards. Size is
/// read per kind: Sphere x = diameter; Box xyz; Cylinder x = diameter, y = height; RoundedBar
/// x = length, y = thickness; Quad xy. nullptr for None.
std::shared_ptr<Mesh> SharedPrimitive(PrimitiveKind kind, const Vector3& size, int segments);

}  // namespace engine
