#pragma once
// What the HUD's two purchase buttons (a gate, an upgrade) share: the button they grey out, the price
// label, the paying wallet, the refusal effect and the purchase event, and a refresh whenever the wallet
// changes. Each button registers these fields itself, in its own order.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Subscription.h"
#include "engine/ui/PointerHandlers.h"
#include "kit/modules/wallet/Wallet.h"

namespace engine {
class Button;
class FeedbackPlayer;
class Text;
}  // namespace engine

namespace game {

/// "$ " and "MAX" at the cap, "Free" when free, otherwise the price in plain digits.
std::string PriceLabel(int32_t price, bool atMax, bool free);

class PurchaseButton : public engine::Component, public engine::IPointerClickHandler {
public:
    /// Its interactable state is set here.
    engine::Button* button = nullptr;
    engine::Text* priceText = nullptr;
    /// The paying wallet.
    kit::Wallet* moneyWallet = nullptr;
    /// Played after a refusal.
    engine::FeedbackPlayer* rejectFeedbacks = nullptr;

    /// Raised after a tap bought something.
    engine::Event<> OnBought;

    /// Label and interactable state from the price, the wallet and the cap.
    virtual void Refresh() = 0;

    /// Follows the wallet and refreshes; a button subscribing to more calls this after it has.
    void OnStart() override;

protected:
    /// Interactable while the wallet has `price` and the cap is not reached; the label follows.
    void Show(int32_t price, bool atMax, bool free);
    /// Shows `message` (when given) as a notification, then plays the refusal effect.
    void Refuse(const char* message);

private:
    void OnWalletModified(kit::Wallet::WalletModifyData data);

    engine::Subscription _walletModified;
};

}  // namespace game
