#pragma once
// A level world with money to spend: the content's flexible gate template (read from content), a
// money wallet, a notification module whose pop-up shows the last message, and the gates manager.
#include <string>

#include "engine/content/AssetStore.h"
#include "engine/runtime/RegisterEngineTypes.h"
#include "engine/save/SaveFile.h"
#include "engine/ui/Text.h"
#include "game/LevelWorld.h"
#include "game/RegisterGameTypes.h"
#include "game/gatesystem/GatesManager.h"
#include "kit/modules/notification/NotificationManager.h"
#include "kit/modules/notification/NotificationPopup.h"
#include "kit/modules/wallet/Wallet.h"

namespace balltest {

// Data assets outlive the scene that uses them: a base destroyed after the world.
struct ShopAssets {
    kit::Wallet money;
};

class ShopWorld : public ShopAssets, public LevelWorld {
protected:
    static constexpr int kGateTriggerLayer = 7;  // the content's flexible gate: trigger 7, handles 8

    ShopWorld() {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        engine.AddSystem<engine::SaveFile>(engine, ":memory:");
        store = &engine.AddSystem<engine::AssetStore>(BALLSTREAM_SOURCE_DIR "/content");
        money.walletID = "Money";
        money.startAmount = 0.0f;
        money.Setup();

        engine.BeginBuild();
        engine::GameObject* n = engine.CreateObject("Notifications");
        notifications = n->AddComponent<kit::NotificationManager>();
        engine::GameObject* p = engine.CreateObject("Popup", &n->transform());
        popup = p->AddComponent<kit::NotificationPopup>();
        popup->text = p->AddComponent<engine::Text>();
        notifications->notificationPopup = popup;
        engine.EndBuild();
        notifications->Setup(nullptr);
    }

    /// The gates manager of the scene (created as a scene creates it) selling the content's gate.
    game::GatesManager* AddGatesManager() {
        engine.BeginBuild();
        gates = engine.CreateObject("Gates")->AddComponent<game::GatesManager>();
        gates->moneyWallet = &money;
        gates->flexibleGatePrefab = store->LoadPrefab("FlexibleGate");
        gates->gateLayer = engine::LayerMask::Of({kGateTriggerLayer, kHandleLayer});
        engine.EndBuild();
        return gates;
    }

    /// Sets the money to exactly `amount`.
    void SetMoney(float amount) {
        money.TryRemove(static_cast<int32_t>(money.CurrentAmount()), true);
        money.Add(amount);
    }

    /// The message on the pop-up since the last call ("" when none), and clears it.
    std::string TakeMessage() {
        std::string text = popup->gameObject().ActiveSelf() ? popup->text->text : "";
        popup->text->SetText("");
        popup->gameObject().SetActive(false);
        return text;
    }

    engine::AssetStore* store = nullptr;
    kit::NotificationManager* notifications = nullptr;
    kit::NotificationPopup* popup = nullptr;
    game::GatesManager* gates = nullptr;
};

}  // namespace balltest
