/*
 * Prepares a stage in two steps: OnCreate sets up the listed values, then OnStart switches on the
 * chunk listeners, sets up the gates and may start the game, in that order, so the parts below are
 * ready when play begins.
 */
#include "game/sandbox/SandboxStage.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "game/core/IChunkActiveListener.h"
#include "game/core/UpgradeableValue.h"
#include "game/gatesystem/FlexibleGate.h"
#include "kit/modules/gameloop/GameManager.h"

namespace game {

void SandboxStage::OnCreate() {
    for (UpgradeableValue* value : upgradeableValues)
        if (value) value->Setup(gameObject().Name());
}

void SandboxStage::OnStart() {
    for (IChunkActiveListener* listener : GetComponentsInChildren<IChunkActiveListener>(true))
        listener->SetChunkActive(true);
    // Gates already initialized are skipped, so none gets a second Setup from here.
    for (FlexibleGate* gate : GetComponentsInChildren<FlexibleGate>())
        if (!gate->IsInitialized()) gate->Setup(nullptr, useTube);
    // Without a GameManager the stage stays prepared but no game starts.
    if (startGame)
        if (kit::GameManager* game = kit::GameManager::Instance()) game->StartGame();
}

void SandboxStage::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<SandboxStage>(
         "SandboxStage", "A free-play stage: starts a game at once and sets up the flexible gates below it.")
        .BS_FIELD(startGame, "Start a game at once (otherwise the game loop's own start is awaited).")
        .BS_FIELD(useTube, "Flexible gates below get an exit tube.")
        .BS_FIELD(upgradeableValues, "Values set back to level 1.");
}

}  // namespace game
