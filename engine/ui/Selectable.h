#pragma once
// Base of the UI controls (buttons, sliders): the interactable flag, and a colour tint of the target
// graphic that follows the control's state (normal, highlighted under the pointer, pressed, disabled).
// Tints fade over `colors.fadeDuration` real seconds, so they work while the game is paused.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;
class TypeRegistry;

struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// Multiplies the chosen tint (before clamping to 0..1).
    float colorMultiplier = 1.0f;
    /// Real seconds of a tint change; 0 switches at once.
    float fadeDuration = 0.1f;

    static void Register(TypeRegistry& registry);
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };

    /// The control's own flag; see IsInteractable for the effective one.
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    /// The graphic tinted; the graphic on the same object when not set.
    Ref<Graphic> targetGraphic;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    /// The own flag and every canvas group above that counts (down to one ignoring its parents).
    bool IsInteractable() const;
    /// The state the tint follows.
    SelectionState CurrentSelectionState() const;
    /// True while a pointer is over the control / pressing it.
    bool IsPointerInside() const { return _pointerInside > 0; }
    bool IsPointerDown() const { return _pointerDown > 0; }

    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    static void Register(TypeRegistry& registry);

protected:
    Selectable() = default;
    Graphic* Target() const;

private:
    Color TargetTint() const;
    void ApplyTint(bool instant);

    int _pointerInside = 0;  // counts pointers, so two fingers leaving one by one end correctly
    int _pointerDown = 0;
    Color _fadeFrom = Color::White();
    Color _fadeTo = Color::White();
    float _fadeElapsed = 0.0f;
};

/// The names content and messages use for the values.
const EnumTable<Selectable::Transition>& NameTable(Selectable::Transition);

}  // namespace engine
