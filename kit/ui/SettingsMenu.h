#pragma once
// The settings panel: its container slides up from below while the menu fades in, and slides back down
// while it fades out, all on real time.
#include "kit/ui/Menu.h"

namespace engine {
class TypeRegistry;
class RectTransform;
}  // namespace engine

namespace kit {

class SettingsMenu : public Menu {
public:
    /// The panel that slides.
    engine::RectTransform* container = nullptr;

    /// Anchored y of the container while hidden.
    static constexpr float HiddenY = -1500.0f;

    engine::Routine AnimateIn() override;
    engine::Routine AnimateOut() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace kit
