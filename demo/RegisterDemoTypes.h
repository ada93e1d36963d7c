#pragma once
// Registers the components of the drawing demo (content/scenes/Demo.json) with the shared registry
// (or the one given). Safe to call more than once.
namespace engine {
class TypeRegistry;
}  // namespace engine

namespace demo {

void RegisterDemoTypes();
void RegisterDemoTypes(engine::TypeRegistry& registry);

}  // namespace demo
