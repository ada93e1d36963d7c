/*
 * Decides when a purchase button deserves a hint and draws the pulsing ring for it. OnStart finds
 * which kind of button shares the object and subscribes to its purchase event, which marks the
 * hint as followed. UpdateWanted then reads that button's conditions and passes the answer to
 * SetWanted, while Animate derives the ring's scale and opacity from the elapsed seconds alone.
 */
#include "game/ui/ButtonHint.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UpgradeableValue.h"
#include "game/gatesystem/GatesManager.h"
#include "game/ui/BuyGateButton.h"
#include "game/ui/SpawnBallButton.h"
#include "game/ui/UpgradeValueButton.h"
#include "kit/modules/gameloop/GameManager.h"

namespace game {

void ButtonHint::OnStart() {
    kit::Hint::OnStart();
    // The starting opacity is kept because Animate overwrites the image's alpha.
    if (pulse && (_pulseImage = pulse->GetComponent<engine::Image>())) _pulseAlpha = _pulseImage->color.a;
    // The first kind found wins, so at most one of the three references is set and one
    // subscription is enough.
    if (auto* b = GetComponent<BuyGateButton>()) {
        _buyGate = b;
        _bought = b->OnBought.Subscribe(this, &ButtonHint::Bought);
    } else if (auto* u = GetComponent<UpgradeValueButton>()) {
        _upgrade = u;
        _bought = u->OnBought.Subscribe(this, &ButtonHint::Bought);
    } else if (auto* s = GetComponent<SpawnBallButton>()) {
        _spawnBall = s;
        _bought = s->OnBought.Subscribe(this, &ButtonHint::Bought);
    } else {
        engine::Log::Warning("ButtonHint on '" + gameObject().Path() +
                             "': no BuyGateButton, UpgradeValueButton or SpawnBallButton on the object; "
                             "the hint never shows");
    }
}

void ButtonHint::UpdateWanted() {
    const kit::GameManager* game = kit::GameManager::Instance();
    bool wanted = game && game->IsGameOn().Value() &&
                  game->CurrentGameState().Value() == kit::GameState::InGame &&
                  engine().time().TimeScale() > 0.0f;
    // Leaves early because the branches below assign `wanted` afresh and would lose this result.
    if (!wanted) {
        SetWanted(false);
        return;
    }
    // A button destroyed since OnStart no longer resolves, so the chain ends at false.
    if (_buyGate.Get()) {
        GatesManager* gates = GatesManager::Instance();
        // Only a price of exactly 0 counts; a gate that costs money is not hinted at, even when
        // affordable.
        wanted = gates && !gates->HasReachedMaxGates() && gates->GetNextGatePrice() == 0;
    } else if (const UpgradeValueButton* u = _upgrade.Get()) {
        const UpgradeableValue* value = u->upgradeableValue;
        wanted = value && u->moneyWallet && value->CanUpgrade() &&
                 u->moneyWallet->Has(value->CurrentUpgradePrice());
    } else if (const SpawnBallButton* s = _spawnBall.Get()) {
        wanted = s->money && s->money->Has(s->cost);
    } else {
        wanted = false;
    }
    SetWanted(wanted);
}

void ButtonHint::Animate(float seconds) {
    if (!pulse) return;
    // The floor of 0.1 s keeps a zero or negative setting from breaking the division below.
    const float period = std::max(pulseSeconds, 0.1f);
    // `t` runs from 0 up to just below 1 in each pulse. With the defaults, 2.25 s leaves 0.45 of
    // 0.9, so t = 0.5: the scale is 1 + 0.25 * 0.75 = 1.1875 and the opacity half the starting
    // one.
    const float t = std::fmod(seconds, period) / period;
    // Out fast, then slowing, fading as it goes.
    const float grow = 1.0f + (pulseScale - 1.0f) * (1.0f - (1.0f - t) * (1.0f - t));
    pulse->transform().SetLocalScale(engine::Vector3(grow, grow, 1.0f));
    // Scaled from the stored alpha, not the current one, so the fade does not compound from call
    // to call.
    if (_pulseImage) _pulseImage->color.a = _pulseAlpha * (1.0f - t);
}

void ButtonHint::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<ButtonHint, kit::Hint>(
         "ButtonHint", "Pulses a ring around the HUD purchase button on its object until the first purchase.")
        .BS_FIELD(pulse, "The ring over the button that grows and fades out once per pulse.")
        .BS_FIELD(pulseSeconds, "Length of one pulse.", "s")
        .BS_FIELD(pulseScale, "Scale the ring grows to by the end of a pulse.", "x");
}

}  // namespace game
