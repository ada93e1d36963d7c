/*
 * Subscribes to the gate's handle moves at creation and unsubscribes on disable, through the
 * reference saved at subscription, so reassigning flexibleGate in between does not misdirect the
 * removal. Both effects are optional and are handled independently.
 */
#include "game/core/LevelIntro.h"

#include "engine/content/TypeRegistry.h"
#include "engine/fx/FeedbackPlayer.h"
#include "game/gatesystem/FlexibleGate.h"

namespace game {

void LevelIntro::OnCreate() {
    if (!flexibleGate) return;
    flexibleGate->OnHandleMoved.Add(this, &LevelIntro::OnHandleMoved);
    _subscribed = flexibleGate;
}

void LevelIntro::OnHandleMoved(FlexibleGateHandle*) {
    if (line) line->Stop();
    if (stopAction) stopAction->Play();
}

void LevelIntro::OnDisable() {
    if (FlexibleGate* gate = _subscribed.Get()) gate->OnHandleMoved.Remove(this, &LevelIntro::OnHandleMoved);
    _subscribed.Reset();
}

void LevelIntro::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<LevelIntro>("LevelIntro").BS_FIELD(flexibleGate).BS_FIELD(line).BS_FIELD(stopAction);
}

}  // namespace game
