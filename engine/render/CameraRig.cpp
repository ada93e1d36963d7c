/*
 * Joins and leaves the RenderWorld as the rig is enabled and disabled; the world picks the live
 * rig, and IsLive only compares this rig with that pick.
 */
#include "engine/render/CameraRig.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderWorld.h"

namespace engine {

bool CameraRig::IsLive() const {
    RenderWorld* w = engine().GetSystem<RenderWorld>();
    return w && w->LiveRig() == this;
}

void CameraRig::OnEnable() {
    engine().GetOrAddSystem<RenderWorld>().Add(this);
}

void CameraRig::OnDisable() {
    // GetSystem, unlike GetOrAddSystem, leaves a missing world missing, so nothing is created just
    // to remove from it.
    if (RenderWorld* w = engine().GetSystem<RenderWorld>()) w->Remove(this);
}

void CameraRig::Register(TypeRegistry& r) {
    r.RegisterComponent<CameraRig>("CameraRig").BS_FIELD(priority).BS_FIELD(fieldOfView);
}

}  // namespace engine
