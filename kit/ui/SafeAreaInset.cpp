#include "kit/ui/SafeAreaInset.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace kit {

engine::Vector2 SafeAreaInset::Offset(const engine::Vector2& canvasSize) const {
    engine::Vector2 offset{0.0f, 0.0f};
    if (!_rect || canvasSize.x <= 0.0f || canvasSize.y / canvasSize.x < tallFromAspect) return offset;
    const engine::Vector2& lo = _rect->anchorMin;
    const engine::Vector2& hi = _rect->anchorMax;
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
    _applied = offset;
}

void SafeAreaInset::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<SafeAreaInset>(
         "SafeAreaInset", "Keeps its rectangle clear of a tall phone's notch and rounded corners.")
        .BS_FIELD(topInset, "Kept clear below the top edge on a tall screen.", "canvas units")
        .BS_FIELD(bottomInset, "Kept clear above the bottom edge on a tall screen.", "canvas units")
        .BS_FIELD(sideInset, "Kept clear inside the left and right edges on a tall screen.", "canvas units")
        .BS_FIELD(tallFromAspect, "Height over width from which a screen counts as tall (2 is 18:9).", "x");
}

}  // namespace kit
