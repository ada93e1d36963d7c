#pragma once
// Registers the physics content types: Rigidbody, the colliders and their PhysicsMaterial. Safe to
// call more than once.
namespace engine {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
