#pragma once
// The HUD button that launches an extra ball for `cost` money, from the automatic spawner of the
// current chunk (of the scene, outside a level).
// Every creation of the button credits the wallet five times the cost; the button is interactable
// exactly while the wallet holds the cost. A tap on it greyed out, or with no tube to launch from, is
// refused with the reject effect and a notification saying why.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Subscription.h"
#include "engine/ui/PointerHandlers.h"
#include "kit/modules/wallet/Wallet.h"

namespace engine {
class Button;
class FeedbackPlayer;
class TypeRegistry;
}  // namespace engine

namespace game {

class BallAutoSpawner;

class SpawnBallButton : public engine::Component, public engine::IPointerClickHandler {
public:
    /// Price of one extra ball.
    int32_t cost = 200;
    /// The button whose clicks spawn.
    engine::Button* button = nullptr;
    /// The paying wallet.
    kit::Wallet* money = nullptr;
    /// Played when a tap launches nothing.
    engine::FeedbackPlayer* rejectFeedbacks = nullptr;

    /// Raised after a tap launched a ball.
    engine::Event<> OnBought;

    /// Taps the push button does not deliver (it is greyed out) are refused here.
    void OnPointerClick(const engine::PointerEventData& data) override;

    void OnCreate() override;
    void OnDisable() override;
    static void Register(engine::TypeRegistry& registry);

private:
    void OnWalletModified(kit::Wallet::WalletModifyData data);
    void Click();
    void Refuse(const char* why);
    /// The spawner a click launches from: the current chunk's in a level, else the scene's first.
    BallAutoSpawner* FindSpawner() const;

    engine::Subscription _walletModified, _click;
};

}  // namespace game
