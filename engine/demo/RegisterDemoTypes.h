#pragma once
// Registers the components of the demo scene (content/scenes/Demo.json).
namespace engine {

class TypeRegistry;

void RegisterDemoTypes(TypeRegistry& registry);

}  // namespace engine
