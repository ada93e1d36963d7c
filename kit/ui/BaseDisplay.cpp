/*
 * Writes a value into a text label between a prefix and a suffix, and answers taps with a short
 * punch of the scale. Subclasses supply the value through UpdateText.
 */
#include "kit/ui/BaseDisplay.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Text.h"

namespace kit {

void BaseDisplay::OnCreate() {
    if (!text) text = GetComponent<engine::Text>();
}

void BaseDisplay::UpdateText(const std::string& txt) {
    // With prefix "$" and suffix "k", "25" becomes "$25k".
    if (text) text->SetText(prefix + txt + suffix);
}

void BaseDisplay::OnPointerClick(const engine::PointerEventData&) {
    if (!useClickAnimation || CurrentWidgetState() != WidgetState::Active) return;
    // Back to scale 1 first, so a tap during an earlier punch does not start from a half-punched
    // size.
    transform().SetLocalScale(engine::Vec3::One);
    if (auto* tweens = engine().GetSystem<engine::TweenEngine>())
        tweens->PunchScale(transform(), engine::Vector3(0.1f), 0.2f, 10.0f, 1.0f).SetUnscaledTime();
}

void BaseDisplay::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<BaseDisplay, Widget>(
         "BaseDisplay", "Keeps a text label in step with a value, written as prefix + value + suffix.")
        .BS_FIELD(prefix, "Written before the value.")
        .BS_FIELD(suffix, "Written after the value.")
        .BS_FIELD(useClickAnimation, "Punch the scale when tapped.")
        .BS_FIELD(text, "The label written; the one on the same object when not set.");
}

}  // namespace kit
