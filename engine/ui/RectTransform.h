#pragma once
// The layout rectangle of a UI element, relative to its parent's rectangle.
//
// The anchors pick a region of the parent's rectangle (fractions 0..1, lower-left to upper-right);
// the element's size is that region's size plus `sizeDelta`, and its pivot (a fraction of its own
// rectangle) sits `anchoredPosition` away from the point of the anchor region given by the pivot.
// Lengths are canvas units. The object's Transform adds its local scale (x, y) and rotation about z
// around the pivot; its local position is not used by the layout.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class TypeRegistry;

class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    /// Offset of the pivot from the anchor reference point, canvas units.
    Vector2 anchoredPosition{0.0f, 0.0f};
    /// Size added to the anchor region's size, canvas units (the plain size when both anchors meet).
    Vector2 sizeDelta{100.0f, 100.0f};
    /// The point the element is placed, scaled and rotated by, as a fraction of its own rectangle.
    Vector2 pivot{0.5f, 0.5f};

    enum class Axis { Horizontal = 0, Vertical = 1 };

    const Vector2& AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(const Vector2& p) { anchoredPosition = p; }
    const Vector2& SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(const Vector2& s) { sizeDelta = s; }

    /// The canvas this element is laid out on (nearest one above it), or nullptr.
    Canvas* GetCanvas() const;
    /// The rectangle in the element's own space (origin at the pivot, before scale and rotation),
    /// canvas units. Without a canvas above, computed against a parent of zero size.
    Rect GetRect() const;
    /// Makes the element `size` canvas units wide or tall without moving its anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// The four corners on the screen in pixels: lower-left, lower-right, upper-right, upper-left.
    /// False (corners untouched) when the element is not on a canvas.
    bool GetScreenCorners(Vector2 corners[4]) const;
    /// The screen bounds of the element in pixels (zero when not on a canvas).
    Rect ScreenRect() const;
    /// True when the screen point (pixels) lies inside the element's rectangle.
    bool ContainsScreenPoint(const Vector2& screenPixels) const;
    /// Turns a screen point (pixels) into the element's own space; false when not on a canvas or
    /// when the element is scaled to nothing.
    bool ScreenPointToLocal(const Vector2& screenPixels, Vector2& local) const;
    /// The pivot's position on the screen in pixels.
    Vector2 ScreenPosition() const;
    /// Moves the element (through anchoredPosition) so its pivot lands on `screenPixels`.
    void SetScreenPosition(const Vector2& screenPixels);

    static void Register(TypeRegistry& registry);
};

}  // namespace engine
