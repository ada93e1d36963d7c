/*
 * Holds an on/off value and shows it by the handle's place and colour. Taps reach SetValue through
 * Toggle, swipes through OnDrag, and enabling through Setup with force. SetValue stores and
 * notifies first, then UpdateUI draws from the stored value. OnCreate has to measure the track and
 * handle before the first draw, since both handle positions come from those widths.
 */
#include "kit/ui/Switcher.h"

#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "kit/modules/sound/SoundManager.h"

namespace kit {

namespace {
float Width(engine::Image* image) {
    auto* rect = image ? image->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->SizeDelta().x : 0.0f;
}
}  // namespace

void Switcher::OnCreate() {
    _containerWidth = Width(container);
    _handleWidth = Width(handle);
    // For a track of 200, a handle of 60 and an inset of 20 this is 100 - 30 - 20 = 50, so the
    // handle rests at x = 50 when on and -50 when off.
    _handlePos = _containerWidth * 0.5f - _handleWidth * 0.5f - posOffSet;
}

void Switcher::OnEnable() {
    Setup(initValue);
}

void Switcher::Setup(bool value) {
    SetValue(value, true);
}

void Switcher::SetIsOn(bool value) {
    if (value == _isOn) return;
    // The value is stored before listeners run, so IsOn() already agrees with the argument they
    // receive.
    _isOn = value;
    OnValueChanged.Invoke(value);
}

bool Switcher::SetValue(bool newValue, bool force) {
    // With force an equal value is still drawn, which places the handle on enabling, but SetIsOn
    // then raises no event.
    if (newValue == _isOn && !force) return false;
    SetIsOn(newValue);
    UpdateUI(force);
    return true;
}

void Switcher::UpdateUI(bool force) {
    if (!handle) return;
    const engine::Color& color = _isOn ? onColor : offColor;
    const float x = _isOn ? _handlePos : -_handlePos;
    auto* rect = handle->GetComponent<engine::RectTransform>();
    auto* tweens = engine().GetSystem<engine::TweenEngine>();
    // A missing tween engine takes the same path as force, so the handle still ends up in the
    // right place.
    if (force || !tweens) {
        handle->SetColor(color);
        if (rect) rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
        return;
    }
    engine::ColorTo(*tweens, *handle, color, colorFadeDuration);
    if (rect) engine::AnchorPosX(*tweens, *rect, x, moveDuration).SetEase(moveEase);
}

void Switcher::PlayClick() {
    if (clickSound)
        if (SoundManager* sound = SoundManager::Instance()) sound->Click();
}

void Switcher::Toggle() {
    SetValue(!_isOn, false);
    PlayClick();
}

void Switcher::OnPointerClick(const engine::PointerEventData& data) {
    // The release that ends a swipe over the switch would undo (or reverse) what the swipe chose.
    if (data.dragging && _swiped) return;
    Toggle();
}

void Switcher::OnBeginDrag(const engine::PointerEventData&) {
    _swiped = false;
}

void Switcher::OnDrag(const engine::PointerEventData& data) {
    // The finger moves in screen pixels and the track is measured in canvas units; on a 540-pixel
    // wide screen a canvas unit is half a pixel, so comparing the two would ask for a swipe twice as
    // long as the track.
    auto* canvas = GetComponentInParent<engine::Canvas>();
    const float pixelsPerUnit = canvas ? canvas->ScaleFactor() : 1.0f;
    const float distance = std::abs(data.pressPosition.x - data.position.x) / pixelsPerUnit;
    // With a track of 200 units and a scale factor of 0.5, a move of 60 pixels is 120 units and
    // passes the limit of 100; 50 pixels is exactly 100 and does not.
    if (distance <= _containerWidth * 0.5f) return;
    _swiped = true;
    // OnDrag keeps running past the limit, but SetValue returns false for an unchanged value, so
    // the click sounds only on a flip. Dragging far enough back past the press point flips it
    // again within the same drag.
    if (SetValue(data.position.x >= data.pressPosition.x, false)) PlayClick();
}

void Switcher::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<Switcher>("Switcher",
                                  "An on/off switch: a handle that slides across a track and changes colour, "
                                  "flipped by a tap or a swipe.")
        .BS_FIELD(colorFadeDuration, "How long the handle's colour change lasts.", "s")
        .BS_FIELD(moveDuration, "How long the handle's slide lasts.", "s")
        .BS_FIELD(moveEase, "The curve of the slide.")
        .BS_FIELD(posOffSet, "Inset of the handle from the track's edge.", "canvas units")
        .BS_FIELD(onColor, "Handle colour when on.")
        .BS_FIELD(offColor, "Handle colour when off.")
        .BS_FIELD(container, "The track.")
        .BS_FIELD(handle, "The sliding handle.")
        .BS_FIELD(initValue, "The value applied, at once and silently, whenever the switch is enabled.")
        .BS_FIELD(clickSound, "Play the click sound on a flip by tap or swipe.")
        .BS_METHOD(Toggle);
}

}  // namespace kit
