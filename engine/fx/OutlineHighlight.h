#pragma once
// Marks an object to be drawn with an outline: the renderer outlines the meshes on this object and
// below it while the component is enabled on an active object. The game switches it on and off (a
// held gate handle, an aiming cannon).
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/IOutline.h"

namespace engine {

class TypeRegistry;

class OutlineHighlight final : public Component, public IOutline {
public:
    Color outlineColor{1.0f, 0.85f, 0.2f, 1.0f};
    /// Thickness of the outline in screen pixels.
    float outlineWidth = 4.0f;

    /// True while the renderer should draw the outline.
    bool IsShown() const { return IsActiveAndEnabled(); }
    void Show() { SetEnabled(true); }
    void Hide() { SetEnabled(false); }

    GameObject& OutlinedObject() const override { return gameObject(); }
    Color OutlineColor() const override { return outlineColor; }
    float OutlineWidth() const override { return outlineWidth; }

    void OnEnable() override;
    void OnDisable() override;

    static void Register(TypeRegistry& registry);
};

}  // namespace engine
