#pragma once
// Registers the demo scene's components, and the physics components the demo's content uses when no
// one registered them before (a second registration of a type changes nothing).
namespace engine {

class TypeRegistry;

void RegisterDemoTypes(TypeRegistry& registry);

}  // namespace engine
