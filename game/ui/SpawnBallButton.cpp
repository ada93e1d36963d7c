/*
 * Credits the wallet at creation, then follows its changes to switch the button on and off, and on
 * a click asks a spawner found in the scene for a ball and charges the wallet.
 */
#include "game/ui/SpawnBallButton.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/ballsystem/BallAutoSpawner.h"

namespace game {

void SpawnBallButton::OnCreate() {
    if (money) {
        // With the default cost of 200 this adds 1000. It comes before the subscription, so
        // OnWalletModified is not called for this credit.
        money->Add(static_cast<float>(cost) * 5.0f);
        money->OnWalletModified.Add(this, &SpawnBallButton::OnWalletModified);
        _subscribedWallet = money;
    }
    if (button) button->OnClick.Add(this, &SpawnBallButton::Click);
}

void SpawnBallButton::OnWalletModified(kit::Wallet::WalletModifyData) {
    if (button && money) button->SetInteractable(money->Has(cost));
}

void SpawnBallButton::Click() {
    if (BallAutoSpawner* spawner = engine().FindObjectOfType<BallAutoSpawner>()) spawner->SpawnBall();
    if (money) money->TryRemove(cost, true);
}

void SpawnBallButton::OnDisable() {
    // The click listener stays: only the wallet is let go.
    if (_subscribedWallet)
        _subscribedWallet->OnWalletModified.Remove(this, &SpawnBallButton::OnWalletModified);
    // Cleared so that a second disable does not try to remove the listener again.
    _subscribedWallet = nullptr;
}

void SpawnBallButton::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<SpawnBallButton>("SpawnBallButton").BS_FIELD(cost).BS_FIELD(button).BS_FIELD(money);
}

}  // namespace game
