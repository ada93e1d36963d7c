/*
 * Starts a stage from its own children: upgradeable values are set up on creation, then on start
 * chunk listeners are activated, gates are set up and, if wanted, the game begins.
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
    // The stage's object name is passed to every value's Setup.
    for (UpgradeableValue* value : upgradeableValues)
        if (value) value->Setup(gameObject().Name());
}

void SandboxStage::OnStart() {
    for (IChunkActiveListener* listener : GetComponentsInChildren<IChunkActiveListener>(true))
        listener->SetChunkActive(true);
    // Gates already initialized keep their setup; the others get no manager and take the tube
    // setting from this stage.
    for (FlexibleGate* gate : GetComponentsInChildren<FlexibleGate>())
        if (!gate->IsInitialized()) gate->Setup(nullptr, useTube);
    // Comes last, so listeners and gates are ready when the game starts.
    if (startGame)
        if (kit::GameManager* game = kit::GameManager::Instance()) game->StartGame();
}

void SandboxStage::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<SandboxStage>("SandboxStage")
        .BS_FIELD(startGame)
        .BS_FIELD(useTube)
        .BS_FIELD(upgradeableValues);
}

}  // namespace game
