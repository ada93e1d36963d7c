#pragma once
// The HUD button that buys the next level of an upgradeable value (spawn rate, money per ball). Its
// label reads "$ " with the price ("Free" at 0 or below, "MAX" at the cap); it greys out while the
// upgrade is not possible, and a refused tap says why in a notification and plays the reject effect.
#include <cstdint>

#include "engine/core/Subscription.h"
#include "game/ui/PurchaseButton.h"

namespace engine {
class FeedbackPlayer;
class TypeRegistry;
}  // namespace engine

namespace game {

class UpgradeableValue;

class UpgradeValueButton : public PurchaseButton {
public:
    /// The value this button upgrades.
    UpgradeableValue* upgradeableValue = nullptr;
    /// Played after an upgrade.
    engine::FeedbackPlayer* buyFeedbacks = nullptr;

    /// Label and interactable state from the price, the wallet and the cap.
    void Refresh() override;
    void OnPointerClick(const engine::PointerEventData& data) override;

    void OnStart() override;
    static void Register(engine::TypeRegistry& registry);

private:
    engine::Subscription _levelChanged;
};

}  // namespace game
