/*
 * Sells the levels of an upgradeable value: a tap either upgrades, charges the wallet and raises
 * OnBought, or ends in Refuse with a reason. Label and greyed state are worked out afresh in
 * Refresh, which runs after a level change, a wallet change and a purchase attempt, so no price is
 * cached here.
 */
#include "game/ui/UpgradeValueButton.h"

#include "engine/content/TypeRegistry.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/UpgradeableValue.h"

namespace game {

void UpgradeValueButton::OnStart() {
    if (upgradeableValue)
        _levelChanged = upgradeableValue->OnLevelChanged.Subscribe(*this, [this](int32_t) { Refresh(); });
    // The base call also draws the first label, so it is needed even when no wallet is set.
    PurchaseButton::OnStart();
}

void UpgradeValueButton::Refresh() {
    if (!upgradeableValue) return;
    const int32_t price = upgradeableValue->CurrentUpgradePrice();
    Show(price, !upgradeableValue->CanUpgrade(), price <= 0);
}

void UpgradeValueButton::OnPointerClick(const engine::PointerEventData&) {
    if (!upgradeableValue) return;
    const char* message = nullptr;
    // The cap is tested before the money, so a player who is at the cap and also short of money is
    // told about the cap.
    if (!upgradeableValue->CanUpgrade()) {
        message = "Reached Max Level";
    } else if (!moneyWallet || !moneyWallet->Has(upgradeableValue->CurrentUpgradePrice())) {
        message = "No Enough Money!";
    } else {
        // Taken before the upgrade, which raises the price.
        const int32_t price = upgradeableValue->CurrentUpgradePrice();
        const bool upgraded = upgradeableValue->TryUpgrade();
        // Charged only once the level has gone up, so an upgrade that fails costs nothing. The
        // wallet cannot be null here, because the branch above takes that case.
        if (upgraded) moneyWallet->TryRemove(price, false);
        Refresh();
        if (buyFeedbacks) buyFeedbacks->Play();
        if (upgraded) OnBought.Invoke();
        return;
    }
    Refuse(message);
}

void UpgradeValueButton::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<UpgradeValueButton>(
         "UpgradeValueButton",
         "The HUD button that buys the next level of an upgradeable value and shows its price.")
        .BS_FIELD(button, "The button whose interactable state is set.")
        .BS_FIELD(priceText, "Shows the next level's price.")
        .BS_FIELD(moneyWallet, "The paying wallet.")
        .BS_FIELD(upgradeableValue, "The value this button upgrades.")
        .BS_FIELD(buyFeedbacks, "Played after an upgrade.")
        .BS_FIELD(rejectFeedbacks, "Played after a refusal.");
}

}  // namespace game
