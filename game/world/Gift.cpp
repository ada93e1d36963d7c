/*
 * Turns ball contacts into lost health and a single payout. A hit goes through SetCurrentHealth,
 * which updates the text, raises OnHealth and, at 0 or below, calls Break. Break sets _broken,
 * which both stops later hits and keeps the reward from being paid twice.
 */
#include "game/world/Gift.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/fx/NumberPopup.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/WorldText.h"
#include "kit/modules/notification/NotificationManager.h"
#include "kit/modules/wallet/Wallet.h"

namespace game {

void Gift::OnStart() {
    // Going through the setter fills the text and raises OnHealth at the start; _currentHealth
    // begins at 0, so a non-zero startHealth counts as a change.
    SetCurrentHealth(startHealth);
}

void Gift::SetCurrentHealth(int32_t value) {
    if (value == _currentHealth) return;
    // Stored before the event is raised, so a listener that reads CurrentHealth() gets the new
    // value.
    _currentHealth = value;
    if (healthText) healthText->SetText(std::to_string(_currentHealth));
    OnHealth.Invoke(_currentHealth);
    if (_currentHealth <= 0)
        Break();
    else if (damageFeedbacks)
        damageFeedbacks->Play();
}

void Gift::OnCollisionEnter(const engine::Collision& collision) {
    // Contacts that began in the same physics step as the breaking one still arrive after the
    // collider went off: a broken gift takes no more hits.
    if (_broken) return;
    // Only objects tagged "Ball" do damage. From a health of 30, the thirtieth such contact takes
    // it from 1 to 0 and breaks the gift.
    if (!collision.gameObject || !collision.gameObject->CompareTag("Ball")) return;
    SetCurrentHealth(_currentHealth - 1);
    // The punch plays on the body even when this hit broke the gift and hid it.
    auto* tweens = engine().GetSystem<engine::TweenEngine>();
    if (!tweens || !body) return;
    engine::Transform& box = body->transform();
    // Hits can come faster than the 0.2 s punch. The running one is killed and the scale put back
    // to 1 first, or the next punch would start from a half-punched size and could leave the box
    // misshapen. This makes 1 the resting scale of the body.
    tweens->Kill(box);
    box.SetLocalScale(engine::Vector3(1.0f));
    tweens->PunchScale(box, engine::Vector3(0.15f), 0.2f, 10.0f, 1.0f);
}

void Gift::Break() {
    if (_broken) return;
    // Set before any effect or event, so that a listener writing the health during the break
    // cannot start a second one.
    _broken = true;
    if (col) col->SetEnabled(false);
    if (body) body->SetActive(false);
    if (dieFeedbacks)
        dieFeedbacks->Play();
    else
        engine::Log::Warning("Gift '" + gameObject().Path() + "' has no dieFeedbacks to play when it breaks");
    // Uniform over [x, y): the bound itself is never paid.
    _reward = engine().random().Range(amountToAdd.x, amountToAdd.y);
    // With the default range of 20 to 45 the amount added is between 20 and 44.
    if (wallet) wallet->Add(static_cast<float>(_reward));
    if (damageNumber) damageNumber->Spawn(transform().Position(), "+" + std::to_string(_reward));
    // Not forced: a message already showing (a refusal the player must see) keeps the screen.
    if (notifyReward)
        if (kit::NotificationManager* notifications = kit::NotificationManager::Instance())
            notifications->Notify("Gift opened! +" + std::to_string(_reward), false, notifySeconds,
                                  kit::NotificationIconType::Idle);
    // Raised last, so listeners find the body hidden, the wallet credited and Reward() filled in.
    OnDie.Invoke();
}

void Gift::OnSpawn() {
    if (spawnFeedbacks) spawnFeedbacks->Play();
}

void Gift::VanishAnimationDone() {
    if (body) body->SetActive(false);
}

void Gift::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<Gift>("Gift",
                              "A breakable gift box: balls hitting it take its health down, and breaking it "
                              "pays a random money reward.")
        .BS_FIELD(amountToAdd, "Range of the money reward: x the lowest, y the bound (never paid).", "money")
        .BS_FIELD(startHealth, "Hits it takes to break.", "hits")
        .BS_FIELD(body, "The visible box: punched on hits, hidden on breaking.")
        .BS_FIELD(healthText, "Shows the health.")
        .BS_FIELD(col, "The box's collider, switched off on breaking.")
        .BS_FIELD(wallet, "Receives the reward.")
        .BS_FIELD(animator, "Runs the vanish animation.")
        .BS_FIELD(damageNumber, "The floating \"+N\".")
        .BS_FIELD(damageFeedbacks, "Played on every hit that does not break the gift.")
        .BS_FIELD(dieFeedbacks, "Played when the gift breaks.")
        .BS_FIELD(spawnFeedbacks, "Played by the gift manager when the gift appears.")
        .BS_FIELD(notifyReward,
                  "Also tell the reward in the notification pop-up (\"Gift opened! +N\") when no other "
                  "message shows.")
        .BS_FIELD(notifySeconds, "How long that message stays.", "s")
        .BS_METHOD(OnSpawn)
        .BS_METHOD(VanishAnimationDone);
}

}  // namespace game
