#pragma once
// The HUD button that launches an extra ball from the scene's automatic spawner for `cost` money.
// Every creation of the button credits the wallet five times the cost; the button is interactable
// exactly while the wallet holds the cost.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "kit/modules/wallet/Wallet.h"

namespace engine {
class Button;
class TypeRegistry;
}  // namespace engine

namespace game {

class SpawnBallButton : public engine::Component {
public:
    /// Price of one extra ball.
    int32_t cost = 200;
    /// The button whose clicks spawn.
    engine::Button* button = nullptr;
    /// The paying wallet.
    kit::Wallet* money = nullptr;

    void OnCreate() override;
    void OnDisable() override;
    static void Register(engine::TypeRegistry& registry);

private:
    void OnWalletModified(kit::Wallet::WalletModifyData data);
    void Click();

    kit::Wallet* _subscribedWallet = nullptr;
};

}  // namespace game
