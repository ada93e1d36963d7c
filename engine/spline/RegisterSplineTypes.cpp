/*
 * Passes one registry to the static Register functions of the point, path and mesh types.
 */
#include "engine/spline/RegisterSplineTypes.h"

#include "engine/spline/SplineMesh.h"
#include "engine/spline/SplinePath.h"

namespace engine {

void RegisterSplineTypes(TypeRegistry& r) {
    SplinePoint::Register(r);
    SplinePath::Register(r);
    SplineMesh::Register(r);
}

}  // namespace engine
