/*
 * Hands the registry to StretchDeformer, which registers its own component.
 */
#include "engine/deform/RegisterDeformTypes.h"

#include "engine/deform/StretchDeformer.h"

namespace engine {

void RegisterDeformTypes(TypeRegistry& r) {
    StretchDeformer::Register(r);
}

}  // namespace engine
