/*
 * Draws a 0..1 value as a stretched fill, a percent text and a label that pops in and out. Changes
 * of the control go through SetValue to UpdateUI, which also restarts a one-second countdown;
 * OnUpdate runs that countdown and shrinks the label at its end. The track is measured once, in
 * OnCreate, before the first draw.
 */
#include "kit/ui/SimpleSlider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace kit {

void SimpleSlider::OnCreate() {
    if (auto* rect = sliderContainer ? sliderContainer->GetComponent<engine::RectTransform>() : nullptr) {
        engine::Rect r = rect->GetRect();
        _minWidth = r.height;
        _maxWidth = r.width;
    }
    // The bar starts full and is drawn that way until the control reports a change.
    _value = 1.0f;
    UpdateUI();
    if (slider) _valueChanged = slider->OnValueChanged.Subscribe(this, &SimpleSlider::SetValue);
}

void SimpleSlider::SetValue(float value) {
    // The control is expected to work in 0..1: a value of 50 is stored as 1 and shows "100%".
    _value = std::clamp(value, 0.0f, 1.0f);
    UpdateUI();
}

void SimpleSlider::UpdateUI() {
    if (auto* fill = fillImage ? fillImage->GetComponent<engine::RectTransform>() : nullptr) {
        using Axis = engine::RectTransform::Axis;
        // With a track 400 wide and 40 high, 0.5 gives 40 + 360 * 0.5 = 220; at 0 the fill is a 40
        // by 40 square.
        fill->SetSizeWithCurrentAnchors(Axis::Horizontal, _minWidth + (_maxWidth - _minWidth) * _value);
        fill->SetSizeWithCurrentAnchors(Axis::Vertical, _minWidth);
    }
    // std::round rounds halves away from zero.
    if (currentValueText)
        currentValueText->SetText(std::to_string(static_cast<int>(std::round(_value * 100.0f))) + "%");
    if (!usePercentLabel) return;
    // Each change restarts the countdown, so changes at 0 s and 0.6 s hide the label at about 1.6
    // s.
    _showPercentTimer = 1.0f;
    if (_percentLabelInShown || !percentLabel) return;
    if (auto* tweens = engine().GetSystem<engine::TweenEngine>())
        tweens->LocalScale(percentLabel->transform(), engine::Vec3::One, 0.25f)
            .SetEase(engine::Ease::OutBack);
    _percentLabelInShown = true;
}

void SimpleSlider::OnUpdate() {
    // Once the countdown is below zero, nothing happens here until UpdateUI sets it again.
    if (_showPercentTimer < 0.0f) return;
    _showPercentTimer -= engine().time().DeltaTime();
    if (_showPercentTimer > 0.0f) return;
    if (percentLabel)
        if (auto* tweens = engine().GetSystem<engine::TweenEngine>())
            tweens->LocalScale(percentLabel->transform(), engine::Vector3(0.0f), 0.25f)
                .SetEase(engine::Ease::InBack);
    // Without this reset UpdateUI would take the label for visible and never pop it in again.
    _percentLabelInShown = false;
}

void SimpleSlider::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<SimpleSlider, Widget>(
         "SimpleSlider",
         "A progress bar driven by a slider control: stretches a fill and shows the value in percent.")
        .BS_FIELD(slider, "The control whose value drives the bar.")
        .BS_FIELD(fillImage, "The fill stretched with the value.")
        .BS_FIELD(sliderContainer, "The track: the fill's size at 0 is its height, at 1 its width.")
        .BS_FIELD(usePercentLabel, "Pop the percent label in on every change.")
        .BS_FIELD(percentLabel, "The label that pops in and out.")
        .BS_FIELD(currentValueText, "Shows the value in percent (\"50%\").");
}

}  // namespace kit
