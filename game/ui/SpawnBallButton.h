#pragma once
// The HUD button that launches an extra ball for `cost` money, from the automatic spawner of the
// current chunk (of the scene, outside a level).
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

class BallAutoSpawner;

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
    /// The spawner a click launches from: the current chunk's in a level, else the scene's first.
    BallAutoSpawner* FindSpawner() const;

    kit::Wallet* _subscribedWallet = nullptr;
};

}  // namespace game
