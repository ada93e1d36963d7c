#pragma once
// The root of a screen-space UI tree. Its children are laid out in canvas units: a canvas is
// `referenceResolution` units big when the screen has that size, and is scaled to other screens by
// ScaleFactor(), blending between matching the width and matching the height (in log space, so a
// screen twice as wide and half as tall keeps scale 1 at a blend of 0.5). Canvas units start at the
// bottom-left corner of the screen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class UISystem;
class TypeRegistry;

class Canvas final : public Component {
public:
    /// Size of the layout the UI is authored for, in canvas units (portrait phone).
    Vector2 referenceResolution{1080.0f, 1920.0f};
    /// 0 scales with the screen's width, 1 with its height, in between a blend.
    float matchWidthOrHeight = 0.5f;
    /// Canvases with a higher order draw over (and take pointers before) lower ones.
    int sortingOrder = 0;

    /// Screen pixels per canvas unit for the current screen.
    float ScaleFactor() const;
    /// The canvas's own size in canvas units (the screen divided by the scale factor).
    Vector2 Size() const;
    /// The screen size in pixels the canvas lays out on.
    Vector2 ScreenSize() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Register(TypeRegistry& registry);

private:
    UISystem* System() const;
};

}  // namespace engine
