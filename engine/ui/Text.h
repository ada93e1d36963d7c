#pragma once
// A text label laid out in its RectTransform on a canvas.
#include <string>

#include "engine/content/ContentPath.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAlignment.h"

namespace engine {

class TypeRegistry;

class Text final : public Graphic {
public:
    /// The string shown (UTF-8).
    std::string text;
    /// Height of a line in canvas units.
    float fontSize = 36.0f;
    /// Where the text sits in its rectangle.
    TextAlignment alignment = TextAlignment::MiddleCenter;
    /// Font file the renderer draws with; none means its default font.
    FontPath font;
    /// Break lines between words so that none is wider than the rectangle.
    bool wordWrap = false;

    // Labels let pointers through by default, so a caption over a button never hides the button.
    Text() { raycastTarget = false; }

    const std::string& GetText() const { return text; }
    void SetText(std::string s) { text = std::move(s); }

    static void Register(TypeRegistry& registry);
};

}  // namespace engine
