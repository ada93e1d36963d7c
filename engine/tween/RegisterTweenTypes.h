#pragma once
// Registers the tween module's authored enumerations (eases, loop types, path types).
namespace engine {

class TypeRegistry;

void RegisterTweenTypes(TypeRegistry& registry);

}  // namespace engine
