/*
 * Registers the base colour and pointer setting; the tint is not registered.
 */
#include "engine/ui/Graphic.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

void Graphic::Register(TypeRegistry& r) {
    r.RegisterComponent<Graphic>("Graphic").BS_FIELD(color).BS_FIELD(raycastTarget);
}

}  // namespace engine
