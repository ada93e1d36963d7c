/*
 * Turns the clicks of an engine button into calls to the virtual Click and adds scale feedback
 * through the tween engine. OnCreate finds the control, writes the caption and subscribes;
 * disabling kills the tweens on the transform. Sound and log follow each click, while scaling also
 * needs useAnimation and the Active state.
 */
#include "kit/ui/SimpleButton.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kit/modules/sound/SoundManager.h"

namespace kit {

namespace {
engine::TweenEngine* Tweens(engine::Engine& e) {
    return e.GetSystem<engine::TweenEngine>();
}
}  // namespace

void SimpleButton::FindButton() {
    // A control assigned in content wins; the lookup only fills an empty field.
    if (!button) button = GetComponent<engine::Button>();
}

void SimpleButton::WriteCaption() {
    // An empty caption leaves the label's own text in place.
    if (text.empty()) return;
    if (auto* label = GetComponentInChildren<engine::Text>()) label->text = text;
}

void SimpleButton::OnCreate() {
    // This must come before the subscription, which is skipped when no button is known.
    FindButton();
    WriteCaption();
    if (button) _click = button->OnClick.Subscribe(this, &SimpleButton::Click);
}

void SimpleButton::OnDisable() {
    if (!useAnimation) return;
    if (auto* tweens = Tweens(engine())) tweens->Kill(transform(), false);
}

void SimpleButton::Click() {
    if (debugMode) engine::Log::Info("Clicked on " + gameObject().Name());
    if (clickSound)
        if (SoundManager* sound = SoundManager::Instance()) sound->Click();
    if (useAnimation && CurrentWidgetState() == WidgetState::Active) {
        // Hovering may have grown the button to 1.1; going back to 1 first makes the punch swing
        // around the normal size.
        transform().SetLocalScale(engine::Vec3::One);
        if (auto* tweens = Tweens(engine()))
            tweens->PunchScale(transform(), engine::Vector3(0.1f), 0.2f, 10.0f, 1.0f).SetUnscaledTime(true);
    }
}

void SimpleButton::OnPointerEnter(const engine::PointerEventData&) {
    // Hover leaves the scale alone while the widget is animating in or out, or is InActive.
    if (!useAnimation || CurrentWidgetState() != WidgetState::Active) return;
    if (auto* tweens = Tweens(engine()))
        tweens->LocalScale(transform(), engine::Vector3(1.1f), 0.2f)
            .SetEase(engine::Ease::OutBack)
            .SetUnscaledTime(true);
}

void SimpleButton::OnPointerExit(const engine::PointerEventData&) {
    if (!useAnimation || CurrentWidgetState() != WidgetState::Active) return;
    if (auto* tweens = Tweens(engine()))
        tweens->LocalScale(transform(), engine::Vec3::One, 0.2f)
            .SetEase(engine::Ease::InBack)
            .SetUnscaledTime(true);
}

void SimpleButton::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<SimpleButton, Widget>(
         "SimpleButton", "A button of the UI kit: a caption, a click sound and a punch when tapped.")
        .BS_FIELD(button, "The control whose taps drive it; the one on the same object when not set.")
        .BS_FIELD(text, "The caption written into its label.")
        .BS_FIELD(useAnimation, "Punch on a tap and grow while hovered.")
        .BS_FIELD(clickSound, "Play the click sound on a tap.")
        .BS_FIELD(debugMode, "Log every tap.");
}

}  // namespace kit
