/*
 * Answers where a UI element is and moves or resizes it by changing its layout fields. Nothing is
 * cached: each query that needs a layout computes it afresh through ComputeLayout, so changes to
 * the fields show up in the next call. Screen queries convert between pixels and the element's own
 * space, whose origin is the pivot, and fall back to false or zero when no layout can be computed.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/internal/UILayout.h"

namespace engine {

Canvas* RectTransform::GetCanvas() const {
    return gameObject().GetComponentInParent<Canvas>(true);
}

Rect RectTransform::GetRect() const {
    UILayout layout;
    if (ComputeLayout(gameObject(), layout)) return layout.rect;
    const Vector2 size = sizeDelta;
    // With no parent size the anchors add nothing, so sizeDelta is the whole size; 100x100 with a
    // centred pivot gives a rectangle from -50 to 50 on both axes.
    return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    Vector2 parentSize(0.0f);
    UILayout parent;
    if (GameObject* p = gameObject().ParentObject(); p && ComputeLayout(*p, parent))
        parentSize = parent.rect.Size();
    // Solves size = parent * anchor span + sizeDelta for sizeDelta. For a parent 400 wide, anchors
    // 0.25 to 0.75 and a wanted width of 300, it becomes 300 - 200 = 100. A parent without a
    // layout counts as zero, which stores the size itself.
    sizeDelta[i] = size - parentSize[i] * (anchorMax[i] - anchorMin[i]);
}

bool RectTransform::GetScreenCorners(Vector2 corners[4]) const {
    UILayout layout;
    if (!ComputeLayout(gameObject(), layout)) return false;
    const Rect& r = layout.rect;
    corners[0] = layout.ToScreen({r.x, r.y});
    corners[1] = layout.ToScreen({r.x + r.width, r.y});
    corners[2] = layout.ToScreen({r.x + r.width, r.y + r.height});
    corners[3] = layout.ToScreen({r.x, r.y + r.height});
    return true;
}

// Takes the smallest upright box around the four corners, so a rotated element gets a box larger
// than itself: a 100-pixel square turned by 45 degrees reports about 141 by 141.
Rect RectTransform::ScreenRect() const {
    Vector2 c[4];
    if (!GetScreenCorners(c)) return {};
    Vector2 lo = c[0], hi = c[0];
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, c[i]);
        hi = glm::max(hi, c[i]);
    }
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

bool RectTransform::ScreenPointToLocal(const Vector2& screenPixels, Vector2& local) const {
    UILayout layout;
    return ComputeLayout(gameObject(), layout) && layout.ToLocal(screenPixels, local);
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPixels) const {
    UILayout layout;
    Vector2 local;
    // Tests in the element's own space, so rotation and scale are respected, unlike a test against
    // ScreenRect.
    return ComputeLayout(gameObject(), layout) && layout.ToLocal(screenPixels, local) &&
           layout.rect.Contains(local);
}

Vector2 RectTransform::ScreenPosition() const {
    UILayout layout;
    if (!ComputeLayout(gameObject(), layout)) return {};
    return layout.ToScreen({0.0f, 0.0f});
}

void RectTransform::SetScreenPosition(const Vector2& screenPixels) {
    // The pivot moves one-for-one with anchoredPosition in the parent's space, so solve there.
    GameObject* p = gameObject().ParentObject();
    UILayout parent;
    if (!p || !ComputeLayout(*p, parent)) return;
    Vector2 target;
    if (!parent.ToLocal(screenPixels, target)) return;
    // Built from the parent layout already at hand, so both positions are measured in the same
    // space.
    UILayout self = ChildLayout(parent, gameObject());
    Vector2 now;
    if (!parent.ToLocal(self.ToScreen({0.0f, 0.0f}), now)) return;
    // Adding the difference keeps the anchors out of the sum: a target of (300, 200) with the
    // pivot now at (250, 220) shifts the position by (50, -20).
    anchoredPosition += target - now;
}

void RectTransform::Register(TypeRegistry& r) {
    r.RegisterComponent<RectTransform>("RectTransform",
                                       "Where a UI element sits: a rectangle anchored to its parent's.")
        .BS_FIELD(anchorMin,
                  "Lower-left corner of the anchor region, as a fraction of the parent's rectangle.", "0..1")
        .BS_FIELD(anchorMax,
                  "Upper-right corner of the anchor region, as a fraction of the parent's rectangle.", "0..1")
        .BS_FIELD(anchoredPosition, "Offset of the pivot from the anchor region's reference point.",
                  "canvas units")
        .BS_FIELD(sizeDelta, "Size added to the anchor region's size; the plain size when both anchors meet.",
                  "canvas units")
        .BS_FIELD(
            pivot,
            "The point the element is placed, scaled and rotated about, as a fraction of its own rectangle.",
            "0..1");
}

}  // namespace engine
