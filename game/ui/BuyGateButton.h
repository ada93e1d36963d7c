#pragma once
// The HUD button that buys a flexible gate through the gates manager. Its label reads "$ " with the
// next gate's price ("Free" at 0, "MAX" at the level's limit); it greys out while the purchase is not
// possible, and a tap that buys nothing plays the reject effect and says why (a tap on the greyed-out
// button still tries: short of money the gates manager tells, at the limit the button does).
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "game/ui/PurchaseButton.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace game {

class GatesManager;

class BuyGateButton : public PurchaseButton {
public:
    /// Label and interactable state from the price, the wallet and the limit.
    void Refresh() override;
    void OnPointerClick(const engine::PointerEventData& data) override;

    void OnStart() override;
    static void Register(engine::TypeRegistry& registry);

private:
    engine::Ref<GatesManager> _gatesManager;
    engine::Subscription _gatesChanged;
};

}  // namespace game
