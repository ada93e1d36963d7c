#pragma once
// Registers the drawing content types: materials (a data asset), mesh, trail, line and particle
// renderers, cameras and camera rigs. Safe to call more than once.
namespace engine {

class TypeRegistry;

void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace engine
