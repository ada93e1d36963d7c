#pragma once
// Registers the engine core's content types: GameObject (name, tag, layer, active), Transform (local
// position, local rotation as Euler degrees, local scale) and Component (enabled), the base every
// component type registers under.
namespace engine {

class TypeRegistry;

void RegisterCoreTypes(TypeRegistry& registry);

}  // namespace engine
