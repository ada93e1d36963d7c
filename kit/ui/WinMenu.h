#pragma once
// The menu shown on a win: its children "Win Label" and "Collected Money" pop in one after the other
// on real time while the menu fades in on the game's own time.
#include "kit/ui/Menu.h"

namespace engine {
class TypeRegistry;
}

namespace kit {

class WinMenu : public Menu {
public:
    static constexpr const char* WinLabelName = "Win Label";
    static constexpr const char* CollectedMoneyName = "Collected Money";

    void OnCreate() override;
    engine::Routine AnimateIn() override;
    engine::Routine AnimateOut() override;

    static void Register(engine::TypeRegistry& registry);

private:
    engine::Transform* Child(const char* name) const;
};

}  // namespace kit
