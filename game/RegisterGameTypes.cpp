#include "game/RegisterGameTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/ads/AdsManager.h"
#include "game/ballsystem/Ball.h"
#include "game/ballsystem/BallAutoSpawner.h"
#include "game/ballsystem/BallDestroyer.h"
#include "game/ballsystem/BallManager.h"
#include "game/ballsystem/CustomSpawner.h"
#include "game/ballsystem/Goal.h"
#include "game/ballsystem/GoalCollider.h"
#include "game/ballsystem/Shredder.h"
#include "game/ballsystem/SpawnerTube.h"
#include "game/ballsystem/TubeSpawnAnimation.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/ColorManager.h"
#include "game/core/ColorPalette.h"
#include "game/core/Level.h"
#include "game/core/LevelChunk.h"
#include "game/core/LevelIntro.h"
#include "game/core/LevelManager.h"
#include "game/core/UpgradeableValue.h"
#include "game/gatesystem/FixMultiplyGate.h"
#include "game/gatesystem/FlexibleGate.h"
#include "game/gatesystem/FlexibleGateHandle.h"
#include "game/gatesystem/StretchyGate.h"
#include "game/player/PlayerController.h"
#include "game/sandbox/SandboxStage.h"

namespace game {

using engine::TypeRegistry;

void RegisterGameTypes() {
    RegisterGameTypes(TypeRegistry::Shared());
}

void RegisterGameTypes(TypeRegistry& r) {
    UpgradeableValue::Register(r);
    ColorPalette::Register(r);
    ColorManager::Register(r);
    Ball::Register(r);
    BallManager::Register(r);
    Goal::Register(r);
    GoalCollider::Register(r);
    BallDestroyer::Register(r);
    Shredder::Register(r);
    BallAutoSpawner::Register(r);
    CustomSpawner::Register(r);
    SpawnerTube::Register(r);
    TubeSpawnAnimation::Register();
    FixMultiplyGate::Register(r);
    FlexibleGate::Register(r);
    FlexibleGateHandle::Register(r);
    StretchyGate::Register(r);
    Level::Register(r);
    LevelChunk::Register(r);
    LevelManager::Register(r);
    LevelIntro::Register(r);
    PlayerController::Register(r);
    SandboxStage::Register(r);
    AdsManager::Register(r);
    AnalyticsManager::Register(r);
}

}  // namespace game
