/*
 * Keeps a purchase button's label and greyed-out state in step with its wallet: a wallet event
 * leads to the derived class's Refresh, which can hand its price and cap to Show.
 */
#include "game/ui/PurchaseButton.h"

#include "engine/fx/FeedbackPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kit/modules/notification/NotificationManager.h"

namespace game {

// The cap wins over free: a price of 0 with both flags set gives "$ MAX", and with only free set
// "$ Free".
std::string PriceLabel(int32_t price, bool atMax, bool free) {
    return std::string("$ ") + (atMax ? "MAX" : free ? "Free" : std::to_string(price));
}

void PurchaseButton::OnStart() {
    if (moneyWallet)
        _walletModified = moneyWallet->OnWalletModified.Subscribe(this, &PurchaseButton::OnWalletModified);
    Refresh();
}

void PurchaseButton::OnWalletModified(kit::Wallet::WalletModifyData) {
    Refresh();
}

void PurchaseButton::Show(int32_t price, bool atMax, bool free) {
    // Without a wallet the button stays greyed out, even at a free price.
    if (button) button->SetInteractable(moneyWallet && moneyWallet->Has(price) && !atMax);
    if (priceText) priceText->SetText(PriceLabel(price, atMax, free));
}

void PurchaseButton::Refuse(const char* message) {
    if (message)
        if (kit::NotificationManager* notifications = kit::NotificationManager::Instance())
            notifications->Notify(message, true, 2.0f, kit::NotificationIconType::Idle);
    if (rejectFeedbacks) rejectFeedbacks->Play();
}

}  // namespace game
