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
    if (!button) button = GetComponent<engine::Button>();
}

void SimpleButton::WriteCaption() {
    if (text.empty()) return;
    if (auto* label = GetComponentInChildren<engine::Text>()) label->text = text;
}

void SimpleButton::OnCreate() {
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
        transform().SetLocalScale(engine::Vec3::One);
        if (auto* tweens = Tweens(engine()))
            tweens->PunchScale(transform(), engine::Vector3(0.1f), 0.2f, 10.0f, 1.0f).SetUnscaledTime(true);
    }
}

void SimpleButton::OnPointerEnter(const engine::PointerEventData&) {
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
    r.RegisterComponent<SimpleButton, Widget>("SimpleButton")
        .BS_FIELD(button)
        .BS_FIELD(text)
        .BS_FIELD(useAnimation)
        .BS_FIELD(clickSound)
        .BS_FIELD(debugMode);
}

}  // namespace kit
