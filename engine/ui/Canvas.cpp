/*
 * Works out how many screen pixels a canvas unit covers, derives the canvas's own size from that,
 * and keeps the canvas registered with the UI system while it is enabled.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/UISystem.h"

namespace engine {

UISystem* Canvas::System() const {
    return engine().GetSystem<UISystem>();
}

Vector2 Canvas::ScreenSize() const {
    // Without a UI system the reference resolution stands in for the screen, which makes the scale
    // 1.
    if (UISystem* ui = System()) return ui->ScreenSize();
    return referenceResolution;
}

float Canvas::ScaleFactor() const {
    const Vector2 screen = ScreenSize();
    // The negated test also catches NaN; the divisions and logarithms below need positive
    // reference sizes.
    if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f)) return 1.0f;
    const float m =
        matchWidthOrHeight < 0.0f ? 0.0f : (matchWidthOrHeight > 1.0f ? 1.0f : matchWidthOrHeight);
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    // A 2160x1920 screen against 1080x1920 gives logW 1 and logH 0; a blend of 0.5 yields
    // exp2(0.5), about 1.41 pixels per unit.
    return std::exp2(logW + (logH - logW) * m);
}

Vector2 Canvas::Size() const {
    return ScreenSize() / ScaleFactor();
}

void Canvas::OnEnable() {
    if (UISystem* ui = System()) ui->RegisterCanvas(this);
}

void Canvas::OnDisable() {
    if (UISystem* ui = System()) ui->UnregisterCanvas(this);
}

void Canvas::Register(TypeRegistry& r) {
    r.RegisterComponent<Canvas>("Canvas",
                                "The root of a UI tree: lays its elements out for the screen, scaled from "
                                "the resolution it is authored for.")
        .BS_FIELD(referenceResolution, "The screen size the UI is authored for (portrait phone).",
                  "canvas units")
        .BS_FIELD(matchWidthOrHeight,
                  "0 scales with the screen's width, 1 with its height, in between a blend.", "0..1")
        .BS_FIELD(sortingOrder, "Canvases with a higher order draw over lower ones and take taps first.");
}

}  // namespace engine
