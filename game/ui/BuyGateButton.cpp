#include "game/ui/BuyGateButton.h"

#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/gatesystem/FlexibleGate.h"
#include "game/gatesystem/GatesManager.h"
#include "kit/modules/notification/NotificationManager.h"

namespace game {

void BuyGateButton::OnStart() {
    if (GatesManager* gates = GatesManager::Instance()) {
        _gatesManager = gates;
        gates->OnGatesChanged.Add(this, &BuyGateButton::Refresh);
    }
    if (moneyWallet) {
        moneyWallet->OnWalletModified.Add(this, &BuyGateButton::OnWalletModified);
        _subscribedWallet = moneyWallet;
    }
    Refresh();
}

void BuyGateButton::OnDestroy() {
    if (GatesManager* gates = _gatesManager.Get())
        gates->OnGatesChanged.Remove(this, &BuyGateButton::Refresh);
    if (_subscribedWallet) _subscribedWallet->OnWalletModified.Remove(this, &BuyGateButton::OnWalletModified);
    _gatesManager.Reset();
    _subscribedWallet = nullptr;
}

void BuyGateButton::OnWalletModified(kit::Wallet::WalletModifyData) {
    Refresh();
}

void BuyGateButton::Refresh() {
    GatesManager* gates = _gatesManager.Get();
    if (!gates) return;
    const int32_t price = gates->GetNextGatePrice();
    const bool reached = gates->HasReachedMaxGates();
    if (button) button->SetInteractable(moneyWallet && moneyWallet->Has(price) && !reached);
    if (priceText)
        priceText->SetText(std::string("$ ") + (reached      ? "MAX"
                                                : price == 0 ? "Free"
                                                             : std::to_string(price)));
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
    if (gates && gates->HasReachedMaxGates())
        if (kit::NotificationManager* notifications = kit::NotificationManager::Instance())
            notifications->Notify("Reached Max Gates in this Level", true, 2.0f,
                                  kit::NotificationIconType::Idle);
    if (rejectFeedbacks) rejectFeedbacks->Play();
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
