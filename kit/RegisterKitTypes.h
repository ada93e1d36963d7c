#pragma once
// Registers every content type of the kit with the shared registry (or the one given). Safe to call
// more than once.
namespace engine {
class TypeRegistry;
}

namespace kit {

void RegisterKitTypes();
void RegisterKitTypes(engine::TypeRegistry& registry);

}  // namespace kit
