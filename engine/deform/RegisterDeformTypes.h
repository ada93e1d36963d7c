#pragma once
// Registers the deformer content types (StretchDeformer). Safe to call more than once.
namespace engine {

class TypeRegistry;

void RegisterDeformTypes(TypeRegistry& registry);

}  // namespace engine
