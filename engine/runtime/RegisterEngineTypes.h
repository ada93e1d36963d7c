#pragma once
// Registers every content type of the engine with the shared registry (or the one given). Each engine
// module has its own Register...Types function; this one calls them all. Safe to call more than once.
namespace engine {

class TypeRegistry;

void RegisterEngineTypes();
void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace engine
