/*
 * Lists the rig in the RenderWorld while it is enabled and leaves the choice of the live one to
 * that system, so the rig stores no live flag that could go stale.
 */
#include "engine/render/CameraRig.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

bool CameraRig::IsLive() const {
    RenderWorld* w = engine().GetSystem<RenderWorld>();
    // Also false when the engine has no RenderWorld.
    return w && w->LiveRig() == this;
}

void CameraRig::OnEnable() {
    engine().GetOrAddSystem<RenderWorld>().Add(this);
}

void CameraRig::OnDisable() {
    // Adds no system here: without a RenderWorld there is nothing to leave.
    if (RenderWorld* w = engine().GetSystem<RenderWorld>()) w->Remove(this);
}

void CameraRig::Register(TypeRegistry& r) {
    r.RegisterComponent<CameraRig>("CameraRig",
                                   "A pose following cameras take: the enabled rig of highest priority is "
                                   "live, and cameras blend to it.")
        .BS_FIELD(priority,
                  "The enabled rig with the highest priority is live; the most recently enabled wins ties.")
        .BS_FIELD(fieldOfView, "Vertical field of view given to following cameras.", "deg");
}

}  // namespace engine
