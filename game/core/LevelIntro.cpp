/*
 * Ties a tutorial hint to one gate's handles. A handle move arrives through the subscription made
 * in OnCreate, stops the hint effect and plays the closing one; OnDisable ends the subscription.
 */
#include "game/core/LevelIntro.h"

#include "engine/content/TypeRegistry.h"
#include "engine/fx/FeedbackPlayer.h"
#include "game/gatesystem/FlexibleGate.h"

namespace game {

void LevelIntro::OnCreate() {
    // Without a gate there is nothing to watch, and the component stays idle.
    if (!flexibleGate) return;
    _handleMoved = flexibleGate->OnHandleMoved.Subscribe(this, &LevelIntro::OnHandleMoved);
}

void LevelIntro::OnHandleMoved(FlexibleGateHandle*) {
    if (line) line->Stop();
    if (stopAction) stopAction->Play();
}

void LevelIntro::OnDisable() {
    _handleMoved.End();
}

void LevelIntro::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<LevelIntro>(
         "LevelIntro",
         "A tutorial hint that stops as soon as the player first moves a handle of a given gate.")
        .BS_FIELD(flexibleGate, "The gate whose handle moves end the hint.")
        .BS_FIELD(line, "The hint effect, stopped on a handle move (optional).")
        .BS_FIELD(stopAction, "Played on a handle move (optional).");
}

}  // namespace game
