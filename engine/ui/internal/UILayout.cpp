/*
 * Works out where UI elements land on the screen by composing 2D affine maps from the canvas
 * downwards. CanvasLayout gives the starting map and rectangle, ChildLayout derives a child's from
 * its parent's, and ComputeLayout runs that chain for a single object. The resulting UILayout
 * converts points between element space and pixels in both directions.
 */
#include "engine/ui/internal/UILayout.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// glm indexes columns first, so m[2] is the third column, which holds the offset added to points
// whose third component is 1.
glm::mat3 Translation(const Vector2& t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t.x, t.y, 1.0f);
    return m;
}

// Rotation about z and scale of the object's transform, applied around the pivot.
glm::mat3 RotationScale(const Transform& t) {
    const Vector3 s = t.LocalScale();
    // The angle comes from where the rotation sends the x axis, projected on the x-y plane and
    // normalised, so a tilt out of the plane does not shrink the element. When the axis points
    // along z, the angle stays 0.
    const Vector3 x = t.LocalRotation() * Vector3(1.0f, 0.0f, 0.0f);
    float c = 1.0f, sn = 0.0f;
    const float len = std::sqrt(x.x * x.x + x.y * x.y);
    if (len > 1e-6f) {
        c = x.x / len;
        sn = x.y / len;
    }
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * s.x, sn * s.x, 0.0f);
    m[1] = glm::vec3(-sn * s.y, c * s.y, 0.0f);
    return m;
}

}  // namespace

Vector2 UILayout::ToScreen(const Vector2& local) const {
    const glm::vec3 p = toScreen * glm::vec3(local.x, local.y, 1.0f);
    return {p.x, p.y};
}

bool UILayout::ToLocal(const Vector2& screen, Vector2& local) const {
    const float det = toScreen[0][0] * toScreen[1][1] - toScreen[1][0] * toScreen[0][1];
    // The negated comparison also refuses a NaN determinant. A scale of 0 on either axis ends here
    // too, with local unchanged.
    if (!(std::abs(det) > 1e-12f)) return false;
    const glm::vec3 p = glm::inverse(toScreen) * glm::vec3(screen.x, screen.y, 1.0f);
    local = {p.x, p.y};
    return true;
}

UILayout CanvasLayout(const Canvas& canvas) {
    UILayout out;
    const float s = canvas.ScaleFactor();
    const Vector2 size = canvas.Size();
    out.toScreen = glm::mat3(1.0f);
    out.toScreen[0][0] = s;
    out.toScreen[1][1] = s;
    out.rect = Rect(0.0f, 0.0f, size.x, size.y);
    return out;
}

UILayout ChildLayout(const UILayout& parent, const GameObject& child) {
    return ChildLayout(parent, child.GetComponent<RectTransform>(), child.transform());
}

UILayout ChildLayout(const UILayout& parent, const RectTransform* rt, const Transform& transform) {
    if (!rt) return parent;
    const Rect& r = parent.rect;
    const Vector2 minA = r.Min() + rt->anchorMin * r.Size();
    const Vector2 maxA = r.Min() + rt->anchorMax * r.Size();
    // sizeDelta is added to the anchor span: with a parent 1000 wide, anchors 0 and 1, and
    // sizeDelta.x -40, the width is 960. With pivot 0.5 the pivot lies at 500 and the rectangle
    // runs from -480 to 480 around it.
    const Vector2 size = (maxA - minA) + rt->sizeDelta;
    const Vector2 pivotPos = minA + (maxA - minA) * rt->pivot + rt->anchoredPosition;

    UILayout out;
    // Applied right to left: scale and rotate about the pivot, move the pivot to its place in the
    // parent, then apply the parent's map.
    out.toScreen = parent.toScreen * Translation(pivotPos) * RotationScale(transform);
    out.rect = Rect(-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y);
    return out;
}

bool ComputeLayout(const GameObject& object, UILayout& out) {
    // The chain from the object up to the outermost canvas; nested canvases lay out like plain
    // elements, as they do when the UI system walks the tree.
    constexpr int kMaxDepth = 128;
    const GameObject* chain[kMaxDepth];
    int depth = 0;
    int canvasAt = -1;
    for (const GameObject* g = &object; g; g = g->ParentObject()) {
        // Checked before the write, so 128 objects fit the array and a 129th fails.
        if (depth == kMaxDepth) {
            Log::Error("UI layout: '" + object.Path() + "' is nested deeper than 128 levels");
            return false;
        }
        if (g->GetComponent<Canvas>()) canvasAt = depth;
        chain[depth++] = g;
    }
    if (canvasAt < 0) return false;
    UILayout layout = CanvasLayout(*chain[canvasAt]->GetComponent<Canvas>());
    // The chain was stored from the object upwards, so counting down goes from parent to child.
    // With canvasAt 3 it visits 2, 1, 0; with 0 the object is the canvas itself and keeps the
    // canvas layout.
    for (int i = canvasAt - 1; i >= 0; --i) layout = ChildLayout(layout, *chain[i]);
    out = layout;
    return true;
}

}  // namespace engine
