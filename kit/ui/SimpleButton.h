#pragma once
// The kit's button widget: forwards the push button's click to Click, plays the click sound, punches
// its scale on click and grows while the pointer hovers over it (all on unscaled time).
#include <string>

#include "engine/core/Subscription.h"
#include "engine/ui/PointerHandlers.h"
#include "kit/ui/Widget.h"

namespace engine {
class Button;
}

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class SimpleButton : public Widget, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
public:
    /// The control whose click drives the button; taken from the same object when empty.
    engine::Button* button = nullptr;
    /// Caption written into the button's text label.
    std::string text;
    /// Punch on click, scale on hover.
    bool useAnimation = true;
    /// Play the click sound on click.
    bool clickSound = true;
    /// Log every click.
    bool debugMode = false;

    /// A descriptive label of the button for tooling.
    virtual std::string GetButtonName() const = 0;

    void OnCreate() override;
    void OnDisable() override;
    void OnPointerEnter(const engine::PointerEventData& data) override;
    void OnPointerExit(const engine::PointerEventData& data) override;

    /// What a click does; subclasses call the base first.
    virtual void Click();

    static void Register(engine::TypeRegistry& registry);

private:
    void FindButton();
    void WriteCaption();

    engine::Subscription _click;
};

}  // namespace kit
