#pragma once
// Where a UI element ends up on the screen: a 2D affine map from the element's own space (canvas
// units, origin at the pivot) to screen pixels, and its rectangle in that space. Shared by the UI
// system (drawing, hit tests) and RectTransform's screen queries.
#include <glm/mat3x3.hpp>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;
class RectTransform;
class Transform;

struct UILayout {
    glm::mat3 toScreen{1.0f};
    Rect rect;

    /// The screen point (pixels) of a point in the element's space.
    Vector2 ToScreen(const Vector2& local) const;
    /// The element-space point of a screen point; false when the map cannot be inverted.
    bool ToLocal(const Vector2& screen, Vector2& local) const;
};

/// Layout of a canvas's own object: its full rectangle, scaled to screen pixels.
UILayout CanvasLayout(const Canvas& canvas);
/// Layout of an object below `parent`: through its RectTransform when it has one, else the parent's.
UILayout ChildLayout(const UILayout& parent, const GameObject& child);
/// The same with the child's RectTransform already at hand (nullptr: the parent's layout).
UILayout ChildLayout(const UILayout& parent, const RectTransform* rect, const Transform& transform);
/// Layout of any object by walking up to its canvas; false when no canvas is above it.
bool ComputeLayout(const GameObject& object, UILayout& out);

}  // namespace engine
