#pragma once
// A text label placed in the 3D world at its object's transform (floating numbers, labels on gates).
// The text lies in the object's local x-y plane, facing along its -z (towards a default camera).
#include <string>

#include "engine/content/ContentPath.h"

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/TextAlignment.h"

namespace engine {

class TypeRegistry;

class WorldText final : public Component {
public:
    /// The string shown (UTF-8).
    std::string text;
    /// Height of a line in font pixels; multiplied by `worldUnitsPerPixel` and the transform's scale.
    float fontSize = 36.0f;
    /// World units per font pixel.
    float worldUnitsPerPixel = 0.01f;
    engine::Color color = engine::Color::White();
    /// Where the text sits around the object's position.
    TextAlignment alignment = TextAlignment::MiddleCenter;
    /// Font file the renderer draws with; none means its default font.
    FontPath font;

    const std::string& GetText() const { return text; }
    void SetText(std::string s) { text = std::move(s); }
    const engine::Color& GetColor() const { return color; }
    void SetColor(const engine::Color& c) { color = c; }

    void OnEnable() override;
    void OnDisable() override;

    static void Register(TypeRegistry& registry);
};

}  // namespace engine
