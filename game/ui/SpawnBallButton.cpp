#include "game/ui/SpawnBallButton.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/ui/Button.h"
#include "game/ballsystem/BallAutoSpawner.h"
#include "game/core/Level.h"
#include "game/core/LevelChunk.h"
#include "game/core/LevelManager.h"
#include "kit/modules/notification/NotificationManager.h"

namespace game {

void SpawnBallButton::OnCreate() {
    if (money) {
        money->Add(static_cast<float>(cost) * 5.0f);
        _walletModified = money->OnWalletModified.Subscribe(this, &SpawnBallButton::OnWalletModified);
    }
    if (button) _click = button->OnClick.Subscribe(this, &SpawnBallButton::Click);
}

void SpawnBallButton::OnWalletModified(kit::Wallet::WalletModifyData) {
    if (button && money) button->SetInteractable(money->Has(cost));
}

BallAutoSpawner* SpawnBallButton::FindSpawner() const {
    // In a level, the tube of the chunk in play: the first one found may belong to a chunk above,
    // off screen, and its balls would fall through that chunk's gates.
    if (LevelManager* levels = LevelManager::Instance())
        if (Level* level = levels->CurrentLevel())
            if (LevelChunk* chunk = level->CurrentChunk())
                return chunk->GetComponentInChildren<BallAutoSpawner>();
    return engine().FindObjectOfType<BallAutoSpawner>();
}

void SpawnBallButton::Click() {
    BallAutoSpawner* spawner = FindSpawner();
    if (!spawner) {
        engine::Log::Warning("SpawnBallButton on '" + gameObject().Path() +
                             "': no ball spawner in the current chunk to launch from; nothing is charged");
        Refuse("No tube to launch from here");
        return;
    }
    spawner->SpawnBall();
    if (money) money->TryRemove(cost, true);
    OnBought.Invoke();
}

void SpawnBallButton::OnPointerClick(const engine::PointerEventData&) {
    // An interactable push button delivers the click to Click(); only the greyed-out one lands here.
    if (button && !button->IsInteractable()) Refuse("No Enough Money!");
}

void SpawnBallButton::Refuse(const char* why) {
    if (kit::NotificationManager* notifications = kit::NotificationManager::Instance())
        notifications->Notify(why, true, 2.0f, kit::NotificationIconType::Idle);
    if (rejectFeedbacks) rejectFeedbacks->Play();
}

void SpawnBallButton::OnDisable() {
    // The click listener stays: only the wallet is let go.
    _walletModified.End();
}

void SpawnBallButton::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<SpawnBallButton>("SpawnBallButton",
                                         "The HUD button that launches an extra ball for money.")
        .BS_FIELD(cost, "Price of one extra ball.", "money")
        .BS_FIELD(button, "The button whose taps launch.")
        .BS_FIELD(money, "The paying wallet.")
        .BS_FIELD(rejectFeedbacks, "Played when a tap launches nothing.");
}

}  // namespace game
