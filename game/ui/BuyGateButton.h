#pragma once
// The HUD button that buys a flexible gate through the gates manager. Its label reads "$ " with the
// next gate's price ("Free" at 0, "MAX" at the level's limit); it greys out while the purchase is not
// possible, and a tap that buys nothing plays the reject effect and says why (a tap on the greyed-out
// button still tries: short of money the gates manager tells, at the limit the button does).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "kit/modules/wallet/Wallet.h"

namespace engine {
class Button;
class FeedbackPlayer;
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

class GatesManager;

class BuyGateButton : public engine::Component, public engine::IPointerClickHandler {
public:
    /// Its interactable state is set here.
    engine::Button* button = nullptr;
    engine::Text* priceText = nullptr;
    /// The paying wallet.
    kit::Wallet* moneyWallet = nullptr;
    /// Played when a tap buys nothing.
    engine::FeedbackPlayer* rejectFeedbacks = nullptr;

    /// Raised after a tap bought a gate.
    engine::Event<> OnBought;

    /// Label and interactable state from the price, the wallet and the limit.
    void Refresh();
    void OnPointerClick(const engine::PointerEventData& data) override;

    void OnStart() override;
    void OnDestroy() override;
    static void Register(engine::TypeRegistry& registry);

private:
    void OnWalletModified(kit::Wallet::WalletModifyData data);

    engine::Ref<GatesManager> _gatesManager;
    kit::Wallet* _subscribedWallet = nullptr;
};

}  // namespace game
