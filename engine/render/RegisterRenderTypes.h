#pragma once
// Registers the drawing and animation types for content: materials (a data asset), mesh, trail, line
// and particle renderers, cameras and camera rigs, animators and their states.
namespace engine {

class TypeRegistry;

void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace engine
