#pragma once
// The HUD button that buys the next level of an upgradeable value (spawn rate, money per ball). Its
// label reads "$ " with the price ("Free" at 0 or below, "MAX" at the cap); it greys out while the
// upgrade is not possible, and a refused tap says why in a notification and plays the reject effect.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"
#include "kit/modules/wallet/Wallet.h"

namespace engine {
class Button;
class FeedbackPlayer;
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

class UpgradeableValue;

class UpgradeValueButton : public engine::Component, public engine::IPointerClickHandler {
public:
    /// Its interactable state is set here.
    engine::Button* button = nullptr;
    engine::Text* priceText = nullptr;
    /// The paying wallet.
    kit::Wallet* moneyWallet = nullptr;
    /// The value this button upgrades.
    UpgradeableValue* upgradeableValue = nullptr;
    /// Played after an upgrade.
    engine::FeedbackPlayer* buyFeedbacks = nullptr;
    /// Played after a refusal.
    engine::FeedbackPlayer* rejectFeedbacks = nullptr;

    /// Raised after a tap bought a level of the value.
    engine::Event<> OnBought;

    /// Label and interactable state from the price, the wallet and the cap.
    void Refresh();
    void OnPointerClick(const engine::PointerEventData& data) override;

    void OnStart() override;
    void OnDestroy() override;
    static void Register(engine::TypeRegistry& registry);

private:
    void OnWalletModified(kit::Wallet::WalletModifyData data);
    void OnLevelChanged(int32_t level);

    kit::Wallet* _subscribedWallet = nullptr;
    UpgradeableValue* _subscribedValue = nullptr;
};

}  // namespace game
