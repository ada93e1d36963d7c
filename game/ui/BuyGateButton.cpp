#include "game/ui/BuyGateButton.h"

#include "engine/content/TypeRegistry.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gatesystem/FlexibleGate.h"
#include "game/gatesystem/GatesManager.h"

namespace game {

void BuyGateButton::OnStart() {
    if (GatesManager* gates = GatesManager::Instance()) {
        _gatesManager = gates;
        _gatesChanged = gates->OnGatesChanged.Subscribe(this, &BuyGateButton::Refresh);
    }
    PurchaseButton::OnStart();
}

void BuyGateButton::Refresh() {
    GatesManager* gates = _gatesManager.Get();
    if (!gates) return;
    const int32_t price = gates->GetNextGatePrice();
    Show(price, gates->HasReachedMaxGates(), price == 0);
}

void BuyGateButton::OnPointerClick(const engine::PointerEventData&) {
    // Asked whatever the interactable state: a refusal is explained and felt.
    GatesManager* gates = _gatesManager.Get();
    FlexibleGate* gate = nullptr;
    if (gates && !gates->HasReachedMaxGates() && gates->SpawnNewFlexibleGate(gate)) {
        OnBought.Invoke();
        return;
    }
    // Short of money the manager has said so; at the limit it is not asked, so the button says it.
    Refuse(gates && gates->HasReachedMaxGates() ? "Reached Max Gates in this Level" : nullptr);
}

void BuyGateButton::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<BuyGateButton>(
         "BuyGateButton",
         "The HUD button that buys a gate: shows the next gate's price and locks when the player cannot buy.")
        .BS_FIELD(button, "The button whose interactable state is set.")
        .BS_FIELD(priceText, "Shows the next gate's price.")
        .BS_FIELD(moneyWallet, "The paying wallet.")
        .BS_FIELD(rejectFeedbacks, "Played when a tap buys nothing.");
}

}  // namespace game
