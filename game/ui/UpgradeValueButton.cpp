#include "game/ui/UpgradeValueButton.h"

#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/UpgradeableValue.h"
#include "kit/modules/notification/NotificationManager.h"

namespace game {

void UpgradeValueButton::OnStart() {
    if (moneyWallet) {
        moneyWallet->OnWalletModified.Add(this, &UpgradeValueButton::OnWalletModified);
        _subscribedWallet = moneyWallet;
    }
    if (upgradeableValue) {
        upgradeableValue->OnLevelChanged.Add(this, &UpgradeValueButton::OnLevelChanged);
        _subscribedValue = upgradeableValue;
    }
    Refresh();
}

void UpgradeValueButton::OnDestroy() {
    if (_subscribedWallet)
        _subscribedWallet->OnWalletModified.Remove(this, &UpgradeValueButton::OnWalletModified);
    if (_subscribedValue) _subscribedValue->OnLevelChanged.Remove(this, &UpgradeValueButton::OnLevelChanged);
    _subscribedWallet = nullptr;
    _subscribedValue = nullptr;
}

void UpgradeValueButton::OnWalletModified(kit::Wallet::WalletModifyData) {
    Refresh();
}

void UpgradeValueButton::OnLevelChanged(int32_t) {
    Refresh();
}

void UpgradeValueButton::Refresh() {
    if (!upgradeableValue) return;
    const int32_t price = upgradeableValue->CurrentUpgradePrice();
    const bool can = upgradeableValue->CanUpgrade();
    if (button) button->SetInteractable(moneyWallet && moneyWallet->Has(price) && can);
    if (priceText)
        priceText->SetText(std::string("$ ") + (!can ? "MAX" : price <= 0 ? "Free" : std::to_string(price)));
}

void UpgradeValueButton::OnPointerClick(const engine::PointerEventData&) {
    if (!upgradeableValue) return;
    const char* message = nullptr;
    if (!upgradeableValue->CanUpgrade()) {
        message = "Reached Max Level";
    } else if (!moneyWallet || !moneyWallet->Has(upgradeableValue->CurrentUpgradePrice())) {
        message = "No Enough Money!";
    } else {
        // Taken before the upgrade, which raises the price.
        const int32_t price = upgradeableValue->CurrentUpgradePrice();
        const bool upgraded = upgradeableValue->TryUpgrade();
        if (upgraded) moneyWallet->TryRemove(price, false);
        Refresh();
        if (buyFeedbacks) buyFeedbacks->Play();
        if (upgraded) OnBought.Invoke();
        return;
    }
    if (kit::NotificationManager* notifications = kit::NotificationManager::Instance())
        notifications->Notify(message, true, 2.0f, kit::NotificationIconType::Idle);
    if (rejectFeedbacks) rejectFeedbacks->Play();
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
