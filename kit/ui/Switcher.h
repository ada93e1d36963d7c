#pragma once
// An on/off switch: a handle that slides across its track and changes colour, flipped by a tap or by
// a horizontal drag of more than half the track's width (right switches on, left off). The handle
// moves on the game's own time. Enabling the switch applies `initValue` at once. A drag that went past
// the switching distance is a swipe: its release over the switch is not a tap as well.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Ease.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class TypeRegistry;
class Image;
}  // namespace engine

namespace kit {

class Switcher : public engine::Component,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler {
public:
    /// Seconds of the handle's colour change.
    float colorFadeDuration = 0.3f;
    /// Seconds of the handle's slide.
    float moveDuration = 0.3f;
    engine::Ease moveEase = engine::Ease::OutBack;
    /// Inset of the handle from the track's edge, canvas units.
    float posOffSet = 20.0f;
    engine::Color onColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color offColor{1.0f, 0.0f, 0.0f, 1.0f};
    /// The track.
    engine::Image* container = nullptr;
    /// The sliding handle.
    engine::Image* handle = nullptr;
    /// Applied (at once, without sound) whenever the switch is enabled.
    bool initValue = true;
    /// Play the click sound on a change by tap or drag.
    bool clickSound = true;

    /// Raised with the new value when it changes.
    engine::Event<bool> OnValueChanged;

    bool IsOn() const { return _isOn; }
    /// Stores and notifies when the value differs, without moving the handle.
    void SetIsOn(bool value);

    void OnCreate() override;
    void OnEnable() override;
    /// Flips the value (animated) and plays the click sound.
    virtual void Toggle();
    /// Applies a value: false (nothing done) when it equals the current one and `force` is off.
    /// Notifies on a change; the handle moves at once with `force`, animated otherwise.
    virtual bool SetValue(bool newValue, bool force);
    void OnPointerClick(const engine::PointerEventData& data) override;
    void OnBeginDrag(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;

    /// Anchored x of the handle when on (its negation when off).
    float HandlePosition() const { return _handlePos; }

    static void Register(engine::TypeRegistry& registry);

protected:
    /// Called when enabled with initValue: SetValue(value, true).
    virtual void Setup(bool value);
    /// Moves and colours the handle for the current value, at once with `force`.
    void UpdateUI(bool force);
    void PlayClick();

private:
    bool _isOn = false;
    float _containerWidth = 0.0f;
    float _handleWidth = 0.0f;
    float _handlePos = 0.0f;
    // The drag under way has gone past the switching distance, whether it switched or not.
    bool _swiped = false;
};

}  // namespace kit
