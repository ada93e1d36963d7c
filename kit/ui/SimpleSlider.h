#pragma once
// A progress bar widget driven by a slider control: stretches a fill image across its track, shows
// the value in percent, and pops a percentage label in on every change that hides again one second of
// game time after the last one.
#include "engine/core/Subscription.h"
#include "kit/ui/Widget.h"

namespace engine {
class TypeRegistry;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace kit {

class SimpleSlider : public Widget {
public:
    /// The control whose value changes drive the widget.
    engine::Slider* slider = nullptr;
    /// The fill that is stretched.
    engine::Image* fillImage = nullptr;
    /// The track; its height is the fill's height and width at 0, its width the fill's width at 1.
    engine::Image* sliderContainer = nullptr;
    /// Pop the percentage label in on every change.
    bool usePercentLabel = true;
    engine::Image* percentLabel = nullptr;
    /// Shows the value in percent ("50%").
    engine::Text* currentValueText = nullptr;

    float Value() const { return _value; }
    /// Stores the value clamped to 0..1 and redraws (the control itself is not moved).
    void SetValue(float value);

    void OnCreate() override;
    void OnUpdate() override;

    static void Register(engine::TypeRegistry& registry);

private:
    void UpdateUI();

    float _value = 0.0f;
    float _minWidth = 0.0f;
    float _maxWidth = 0.0f;
    float _showPercentTimer = 0.0f;
    bool _percentLabelInShown = false;
    engine::Subscription _valueChanged;
};

}  // namespace kit
