/*
 * Turns the enabled state of a component into one counted hold on the UI system's world texts, so
 * several covers can overlap.
 */
#include "engine/ui/WorldTextCover.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/UISystem.h"

namespace engine {

void WorldTextCover::OnEnable() {
    // A second enable without a disable between them must not count twice, since only one release
    // follows.
    if (_holding) return;
    if (UISystem* ui = engine().GetSystem<UISystem>()) {
        ui->HoldWorldTexts();
        _holding = true;
    }
}

void WorldTextCover::OnDisable() {
    // Looked up again: at the engine's end the system may already be gone.
    if (_holding)
        if (UISystem* ui = engine().GetSystem<UISystem>()) ui->ReleaseWorldTexts();
    // Cleared even when the system is gone, so a later enable can take a new hold.
    _holding = false;
}

void WorldTextCover::Register(TypeRegistry& r) {
    r.RegisterComponent<WorldTextCover>(
        "WorldTextCover",
        "While active, no world text is drawn: on a menu's dim over the course, so a panel never cuts a "
        "label in half.");
}

}  // namespace engine
