#pragma once
// Registers the UI toolkit's components, records and enumerations with a content registry.
namespace engine {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& registry);

}  // namespace engine
