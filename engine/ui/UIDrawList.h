#pragma once
// What the renderer draws of the UI in one frame, in drawing order (later items over earlier ones).
// Built by UISystem::BuildDrawList into a list the renderer keeps, so its storage is reused.
// Strings are views into the text components and stay valid until those components change.
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/ui/TextAlignment.h"

namespace engine {

class GameObject;

struct UIDrawItem {
    enum class Kind { Rect, Sprite, Text };
    Kind kind = Kind::Rect;
    /// Corners in screen pixels from the bottom-left: lower-left, lower-right, upper-right, upper-left
    /// of the element's rectangle (scaled and rotated with it).
    Vector2 corners[4];
    /// The rectangle's size in canvas units (before scale), for corner radii and text wrapping.
    Vector2 size{0.0f};
    /// Screen pixels per canvas unit of this element (canvas scale times the elements' scales).
    float pixelsPerUnit = 1.0f;
    /// Final colour: the graphic's colour times its control tint, alpha times every canvas group's.
    Color color;
    /// Kind::Sprite: the sprite's content path (drawn tinted by `color`).
    std::string_view sprite;
    /// Keep the sprite's aspect ratio inside the rectangle.
    bool preserveAspect = false;
    /// Corner radius in canvas units (Rect and Sprite).
    float cornerRadius = 0.0f;
    /// Kind::Text: the string, its line height in canvas units, its placement and font.
    std::string_view text;
    float fontSize = 0.0f;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    /// Font content path; empty for the renderer's default font.
    std::string_view font;
    /// Kind::Text: break lines between words to fit the rectangle's width.
    bool wordWrap = false;
    /// The object the item comes from (debugging and tools).
    const GameObject* source = nullptr;
};

struct WorldTextItem {
    /// Object-to-world matrix; the text lies in the local x-y plane around the origin.
    Matrix4 localToWorld{1.0f};
    std::string_view text;
    /// Line height in world units before the matrix's scale.
    float height = 0.36f;
    Color color;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    std::string_view font;
    const GameObject* source = nullptr;
};

struct UIDrawList {
    Vector2 screenSize{0.0f};
    std::vector<UIDrawItem> items;
    std::vector<WorldTextItem> worldTexts;

    void Clear() {
        items.clear();
        worldTexts.clear();
    }
};

}  // namespace engine
