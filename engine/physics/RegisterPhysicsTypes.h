#pragma once
// Registers the content types of physics and of the pieces built on it: Rigidbody, the colliders and
// their PhysicsMaterial, SplinePath with its points, SplineMesh and StretchDeformer. Safe to call more
// than once.
namespace engine {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
