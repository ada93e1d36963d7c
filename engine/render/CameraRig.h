#pragma once
// A virtual camera: a pose (its object's transform) and a lens that the real cameras take on while it
// is the live rig. Moving or tweening the rig's transform moves the view; enabling a rig of higher
// priority cuts or blends the cameras over to it (Camera::rigBlendSeconds). While the rig stands
// still the camera is not reset to it, so a shake of the camera itself plays out.
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

class TypeRegistry;

class CameraRig final : public Component {
public:
    /// The enabled rig with the highest priority is live; the most recently enabled wins ties.
    int priority = 10;
    /// Vertical field of view in degrees given to following cameras.
    float fieldOfView = 60.0f;

    /// True while cameras follow this rig.
    bool IsLive() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Register(TypeRegistry& registry);

private:
    friend class RenderWorld;
    uint64_t _enabledSequence = 0;
};

}  // namespace engine
