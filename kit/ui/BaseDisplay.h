#pragma once
// A widget that keeps a text label in step with a value (a wallet, a score, the level counters),
// written as prefix + value + suffix, and punches its scale when tapped.
#include <string>

#include "engine/ui/PointerHandlers.h"
#include "kit/ui/Widget.h"

namespace engine {
class TypeRegistry;
class Text;
}  // namespace engine

namespace kit {

class BaseDisplay : public Widget, public engine::IPointerClickHandler {
public:
    std::string prefix;
    std::string suffix;
    /// Punch the scale when tapped.
    bool useClickAnimation = true;
    /// The label written; taken from the same object when not set.
    engine::Text* text = nullptr;

    void OnPointerClick(const engine::PointerEventData& data) override;
    void OnCreate() override;
    /// A descriptive label of the display for tooling.
    virtual std::string GetDisplayName() const = 0;

    static void Register(engine::TypeRegistry& registry);

protected:
    /// Writes prefix + txt + suffix into the label.
    void UpdateText(const std::string& txt);
};

}  // namespace kit
