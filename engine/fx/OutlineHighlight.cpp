/*
 * Keeps the component listed with the RenderWorld for as long as it is enabled, so Show and Hide
 * need only switch the enabled state.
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
    // Looked up without being created: if there is no RenderWorld, there is no entry to remove.
    if (RenderWorld* w = engine().GetSystem<RenderWorld>()) w->Remove(this);
}

void OutlineHighlight::Register(TypeRegistry& r) {
    r.RegisterComponent<OutlineHighlight>(
         "OutlineHighlight",
         "Draws an outline around its object's meshes while enabled (a held gate handle).")
        .BS_FIELD(outlineColor, "Colour of the outline.")
        .BS_FIELD(outlineWidth, "Thickness of the outline on screen.", "px")
        .BS_METHOD(Show)
        .BS_METHOD(Hide);
}

}  // namespace engine
