#include "engine/fx/OutlineHighlight.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

void OutlineHighlight::Register(TypeRegistry& r) {
    r.RegisterComponent<OutlineHighlight>("OutlineHighlight")
        .BS_FIELD(outlineColor)
        .BS_FIELD(outlineWidth)
        .BS_METHOD(Show)
        .BS_METHOD(Hide);
}

}  // namespace engine
