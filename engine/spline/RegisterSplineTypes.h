#pragma once
// Registers the spline content types: SplinePath with its points and SplineMesh. Safe to call more
// than once.
namespace engine {

class TypeRegistry;

void RegisterSplineTypes(TypeRegistry& registry);

}  // namespace engine
