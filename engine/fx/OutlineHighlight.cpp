/*
 * Adds the component to the RenderWorld while it is enabled and removes it when disabled; Show and
 * Hide work by switching that state.
 */
#include "engine/fx/OutlineHighlight.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

void OutlineHighlight::OnEnable() {
    engine().GetOrAddSystem<RenderWorld>().Add(this);
}

void OutlineHighlight::OnDisable() {
    // Looks the system up without creating it, as there is nothing to remove from a missing one.
    if (RenderWorld* w = engine().GetSystem<RenderWorld>()) w->Remove(this);
}

void OutlineHighlight::Register(TypeRegistry& r) {
    r.RegisterComponent<OutlineHighlight>("OutlineHighlight")
        .BS_FIELD(outlineColor)
        .BS_FIELD(outlineWidth)
        .BS_METHOD(Show)
        .BS_METHOD(Hide);
}

}  // namespace engine
