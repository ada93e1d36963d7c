/*
 * Shifts an edge-anchored element inwards on tall canvases. Offset works out the wanted shift from
 * the anchors and the canvas shape, and Apply, run on enable and on each update, adds just the
 * difference from the shift already in place. That remembered shift is kept across disabling, so
 * enabling again does not add it twice.
 */
#include "kit/ui/SafeAreaInset.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace kit {

engine::Vector2 SafeAreaInset::Offset(const engine::Vector2& canvasSize) const {
    engine::Vector2 offset{0.0f, 0.0f};
    // The width test also guards the division. With the default threshold, 1080 x 1920 gives 1.78
    // and no shift, while 1080 x 2400 gives 2.22 and counts as tall; exactly 2 does too.
    if (!_rect || canvasSize.x <= 0.0f || canvasSize.y / canvasSize.x < tallFromAspect) return offset;
    const engine::Vector2& lo = _rect->anchorMin;
    const engine::Vector2& hi = _rect->anchorMax;
    // Equal anchors mean the element is not stretched on this axis. One anchored between the
    // edges, such as at 0.5, matches neither test and stays put.
    if (lo.y == hi.y) {
        if (lo.y >= 1.0f) offset.y = -topInset;
        if (lo.y <= 0.0f) offset.y = bottomInset;
    }
    if (lo.x == hi.x) {
        if (lo.x >= 1.0f) offset.x = -sideInset;
        if (lo.x <= 0.0f) offset.x = sideInset;
    }
    return offset;
}

void SafeAreaInset::OnEnable() {
    _rect = GetComponent<engine::RectTransform>();
    Apply();
}

void SafeAreaInset::OnUpdate() {
    Apply();
}

void SafeAreaInset::Apply() {
    if (!_rect) return;
    engine::Canvas* canvas = _rect->GetCanvas();
    if (!canvas) return;
    const engine::Vector2 offset = Offset(canvas->Size());
    if (offset == _applied) return;
    // Only the change of inset is applied, so whatever else moved the element (a layout, an
    // animation) keeps its say.
    _rect->SetAnchoredPosition(_rect->AnchoredPosition() + offset - _applied);
    // Must follow the move, which needs the old value: going from -90 back to 0 adds 90.
    _applied = offset;
}

void SafeAreaInset::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<SafeAreaInset>(
         "SafeAreaInset",
         "Moves a UI element on a screen edge in from that edge on a tall phone's screen, clear of the notch "
         "and the home bar.")
        .BS_FIELD(topInset, "How far an element on the top edge moves down on a tall screen.", "canvas units")
        .BS_FIELD(bottomInset, "How far an element on the bottom edge moves up on a tall screen.",
                  "canvas units")
        .BS_FIELD(sideInset, "How far an element on a side edge moves in on a tall screen.", "canvas units")
        .BS_FIELD(tallFromAspect, "Height over width from which a screen counts as tall (2 is 18:9).", "x");
}

}  // namespace kit
