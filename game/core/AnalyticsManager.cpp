/*
 * Listens on the game action bus while enabled and passes three of its actions on as calls to the
 * publisher's analytics. It keeps no state about what was already sent, so an action broadcast
 * twice is reported twice.
 */
#include "game/core/AnalyticsManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/services/PublisherAnalytics.h"
#include "kit/core/GameActionEvent.h"

namespace game {

void AnalyticsManager::OnEnable() {
    kit::GameActionEvent::AddListener(this);
}

void AnalyticsManager::OnDisable() {
    kit::GameActionEvent::RemoveListener(this);
}

void AnalyticsManager::OnGameAction(kit::GameAction action) {
    engine::PublisherAnalytics* analytics = engine().GetSystem<engine::PublisherAnalytics>();
    // The service is looked up for each action; without it the action is dropped, not queued.
    if (!analytics) return;
    switch (action) {
        case kit::GameAction::StartGame:
            analytics->GameplayStarted();
            break;
        case kit::GameAction::LoseGame:
            analytics->LevelFailed();
            break;
        case kit::GameAction::WinGame:
            analytics->LevelCompleted();
            break;
        // Other actions on the bus are ignored.
        default:
            break;
    }
}

void AnalyticsManager::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<AnalyticsManager>(
        "AnalyticsManager", "Reports the game's start, wins and losses to the publisher's analytics.");
}

}  // namespace game
