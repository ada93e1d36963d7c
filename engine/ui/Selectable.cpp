/*
 * Derives a control's state from its own flag, the canvas groups above it and two pointer
 * counters, and shows that state as a tint on a graphic. Pointer events only change the counters;
 * OnUpdate then compares the wanted tint with the current fade target and moves the graphic
 * towards it. Creating or enabling the control sets the tint at once, and disabling it clears the
 * counters and resets the tint to white.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Needed because colorMultiplier can push a channel out of range: 0.8 times 2 is 1.6, which
// becomes 1.
Color Clamped(const Color& c) {
    auto f = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return {f(c.r), f(c.g), f(c.b), f(c.a)};
}

}  // namespace

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // Walks the components directly: this runs every frame for every control, so no lists are built.
    for (const GameObject* g = &gameObject(); g; g = g->ParentObject()) {
        // A flag rather than an immediate break, so that other groups on this same object can
        // still lock the control.
        bool stop = false;
        for (const auto& c : g->Components()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            // A disabled group neither locks the control nor shields it from the groups above.
            if (!group || !group->IsAlive() || !group->Enabled()) continue;
            if (!group->interactable) return false;
            if (group->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    return true;
}

Selectable::SelectionState Selectable::CurrentSelectionState() const {
    // The order sets the priority: a locked control looks disabled even while held, and a held one
    // looks pressed even while hovered.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown > 0) return SelectionState::Pressed;
    if (_pointerInside > 0) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return gameObject().GetComponent<Graphic>();
}

Color Selectable::TargetTint() const {
    const ColorBlock& c = colors;
    Color tint = c.normalColor;
    switch (CurrentSelectionState()) {
        case SelectionState::Normal:
            tint = c.normalColor;
            break;
        case SelectionState::Highlighted:
            tint = c.highlightedColor;
            break;
        case SelectionState::Pressed:
            tint = c.pressedColor;
            break;
        case SelectionState::Disabled:
            tint = c.disabledColor;
            break;
    }
    return Clamped(tint * c.colorMultiplier);
}

void Selectable::ApplyTint(bool instant) {
    Graphic* g = Target();
    if (!g || transition != Transition::ColorTint) return;
    const Color want = TargetTint();
    // A duration of zero must take this path, as OnUpdate divides by it. Setting the elapsed time
    // to the full duration marks the fade as finished.
    if (instant || colors.fadeDuration <= 0.0f) {
        _fadeFrom = _fadeTo = want;
        _fadeElapsed = colors.fadeDuration;
        g->SetTint(want);
        return;
    }
    // Runs every frame, so a fade restarts only when the wanted tint changes; otherwise the
    // elapsed time would never build up.
    if (!(want == _fadeTo)) {
        // Starts from the tint on show, so a fade interrupted halfway turns around without a jump.
        _fadeFrom = g->Tint();
        _fadeTo = want;
        _fadeElapsed = 0.0f;
    }
}

void Selectable::OnCreate() {
    ApplyTint(true);
}

void Selectable::OnEnable() {
    ApplyTint(true);
}

void Selectable::OnDisable() {
    // Forgets hovers and presses, so the control does not come back highlighted or pressed when
    // enabled again.
    _pointerInside = 0;
    _pointerDown = 0;
    if (Graphic* g = Target(); g && transition == Transition::ColorTint) g->SetTint(Color::White());
}

void Selectable::OnUpdate() {
    ApplyTint(false);
    Graphic* g = Target();
    if (!g || transition != Transition::ColorTint || _fadeElapsed >= colors.fadeDuration) return;
    // Unscaled time keeps fades running at normal speed when game time is slowed or paused.
    _fadeElapsed += engine().time().UnscaledDeltaTime();
    // Capped so a long frame ends exactly on the target: 0.12 s into a 0.1 s fade gives 1, not
    // 1.2.
    const float t = std::min(1.0f, _fadeElapsed / colors.fadeDuration);
    g->SetTint(Lerp(_fadeFrom, _fadeTo, t));
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    // Counted rather than flagged, as several pointers can be over the control; it stays
    // highlighted until the last one leaves.
    ++_pointerInside;
}

void Selectable::OnPointerExit(const PointerEventData&) {
    _pointerInside = std::max(0, _pointerInside - 1);
}

void Selectable::OnPointerDown(const PointerEventData&) {
    // A press on a locked control is not counted, so unlocking it under the finger does not make
    // it look pressed.
    if (IsInteractable()) ++_pointerDown;
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // An up may come without a counted down, after a press while locked or a reset in OnDisable,
    // so the count stops at zero.
    _pointerDown = std::max(0, _pointerDown - 1);
}

const EnumTable<Selectable::Transition>& NameTable(Selectable::Transition) {
    using E = Selectable::Transition;
    static constexpr EnumEntry<E> names[] = {{E::None, "None"}, {E::ColorTint, "ColorTint"}};
    static constexpr EnumTable<E> table("SelectableTransition", names);
    return table;
}

void ColorBlock::Register(TypeRegistry& r) {
    r.RegisterRecord<ColorBlock>("ColorBlock", "The tints a control shows in each of its states.")
        .BS_FIELD(normalColor, "Tint when idle.")
        .BS_FIELD(highlightedColor, "Tint while a pointer hovers over it.")
        .BS_FIELD(pressedColor, "Tint while held down.")
        .BS_FIELD(disabledColor, "Tint when not interactable.")
        .BS_FIELD(colorMultiplier, "Multiplies the chosen tint before it is clamped to 0..1.", "x")
        .BS_FIELD(fadeDuration, "How long a change of tint takes, in real time; 0 switches at once.", "s");
}

void Selectable::Register(TypeRegistry& r) {
    r.RegisterComponent<Selectable>(
         "Selectable", "A UI control that responds to taps and shows its state by tinting a graphic.")
        .BS_FIELD(interactable, "Whether the control takes taps; canvas groups above may also lock it.")
        .BS_FIELD(transition, "How the state shows: by tinting the target graphic, or not at all.")
        .BS_FIELD(colors, "The tints of each state.")
        .BS_FIELD(targetGraphic, "The graphic tinted; the one on the same object when not set.");
}

}  // namespace engine
