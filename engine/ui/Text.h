#pragma once
// A text label laid out in its RectTransform on a canvas.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAlignment.h"

namespace engine {

class Text final : public Graphic {
public:
    /// The string shown (UTF-8).
    std::string text;
    /// Height of a line in canvas units.
    float fontSize = 36.0f;
    /// Where the text sits in its rectangle.
    TextAlignment alignment = TextAlignment::MiddleCenter;
    /// Font the renderer draws with.
    std::string font = "DejaVuSans";

    Text() { raycastTarget = false; }

    const std::string& GetText() const { return text; }
    void SetText(std::string s) { text = std::move(s); }
};

}  // namespace engine
