#pragma once
// Something a UI element draws: an image or a text. An object carries at most one graphic; the UI
// draws and hit-tests it inside the object's RectTransform.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class TypeRegistry;

class Graphic : public Component {
public:
    /// Base colour, multiplied with the tint of a control and the alpha of canvas groups.
    Color color = Color::White();
    /// When false, pointers pass through this graphic.
    bool raycastTarget = true;

    const engine::Color& GetColor() const { return color; }
    void SetColor(const engine::Color& c) { color = c; }

    /// Colour a control (button, slider) lays over the base colour; white when none.
    const engine::Color& Tint() const { return _tint; }
    void SetTint(const engine::Color& c) { _tint = c; }

    static void Register(TypeRegistry& registry);

protected:
    Graphic() = default;

private:
    engine::Color _tint = engine::Color::White();
};

}  // namespace engine
