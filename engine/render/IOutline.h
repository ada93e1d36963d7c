#pragma once
// An outline drawn around the meshes of an object and its children. Components that outline add
// themselves to the RenderWorld while they are enabled on an active object, as renderers do, so the
// renderer draws them from the next frame on without searching the scene.
#include "engine/core/Color.h"

namespace engine {

class GameObject;

class IOutline {
public:
    virtual ~IOutline() = default;
    /// The object whose meshes (its own and its children's) are outlined.
    virtual GameObject& OutlinedObject() const = 0;
    virtual Color OutlineColor() const = 0;
    /// Thickness in screen pixels.
    virtual float OutlineWidth() const = 0;
};

}  // namespace engine
