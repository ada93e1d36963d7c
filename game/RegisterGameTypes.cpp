/*
 * Makes the game's types known to a content registry by calling the static Register of one class
 * after another. The overload without arguments passes the shared registry to the other, which
 * holds the whole list. Names, descriptions and fields belong to the classes themselves; the list
 * here decides only which classes take part.
 */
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
#include "game/basketballsystem/Basket.h"
#include "game/basketballsystem/BasketSpawner.h"
#include "game/core/AnalyticsManager.h"
#include "game/core/ColorManager.h"
#include "game/core/ColorPalette.h"
#include "game/core/Level.h"
#include "game/core/LevelChunk.h"
#include "game/core/LevelIntro.h"
#include "game/core/LevelManager.h"
#include "game/core/UpgradeableValue.h"
#include "game/cornersystem/BounceCorner.h"
#include "game/cornersystem/BounceCornerArea.h"
#include "game/cornersystem/Bouncer.h"
#include "game/creatives/AimController.h"
#include "game/creatives/AimSpawner.h"
#include "game/creatives/BounceWall.h"
#include "game/creatives/CannonBody.h"
#include "game/creatives/Trajectory.h"
#include "game/creatives/Trajectoryline.h"
#include "game/gatesystem/FixMultiplyGate.h"
#include "game/gatesystem/FlexibleGate.h"
#include "game/gatesystem/FlexibleGateHandle.h"
#include "game/gatesystem/GateSpawnPoint.h"
#include "game/gatesystem/GatesManager.h"
#include "game/gatesystem/StretchyGate.h"
#include "game/player/PlayerController.h"
#include "game/sandbox/SandboxStage.h"
#include "game/ui/Bar.h"
#include "game/ui/ButtonHint.h"
#include "game/ui/BuyGateButton.h"
#include "game/ui/CourseHint.h"
#include "game/ui/GameUI.h"
#include "game/ui/SpawnBallButton.h"
#include "game/ui/UpgradeValueButton.h"
#include "game/world/CreativeScene.h"
#include "game/world/Gift.h"
#include "game/world/GiftManager.h"
#include "game/world/GiftVanishAnimation.h"
#include "game/world/Vector2Int.h"

namespace game {

using engine::TypeRegistry;

// Holds no list of its own, so both overloads cover the same types and a new one is added in a
// single place.
void RegisterGameTypes() {
    RegisterGameTypes(TypeRegistry::Shared());
}

// To add a type, include its header and add a call here; a static Register that nobody calls has
// no effect. AdsManager::Register shows the pattern: it names the component and then chains its
// fields. Nothing but r is passed from one call to the next, and no result is checked.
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
    // Called without r, so a caller who passes a registry of its own cannot steer where this call
    // registers.
    TubeSpawnAnimation::Register();
    FixMultiplyGate::Register(r);
    FlexibleGate::Register(r);
    FlexibleGateHandle::Register(r);
    StretchyGate::Register(r);
    GateSpawnPoint::Register(r);
    GatesManager::Register(r);
    Level::Register(r);
    LevelChunk::Register(r);
    LevelManager::Register(r);
    LevelIntro::Register(r);
    PlayerController::Register(r);
    Bouncer::Register(r);
    BounceCorner::Register(r);
    BounceWall::Register(r);
    BounceCornerArea::Register(r);
    Bar::Register(r);
    GameUI::Register(r);
    BuyGateButton::Register(r);
    UpgradeValueButton::Register(r);
    SpawnBallButton::Register(r);
    CourseHint::Register(r);
    ButtonHint::Register(r);
    SandboxStage::Register(r);
    AdsManager::Register(r);
    AnalyticsManager::Register(r);
    // Trajectory and Trajectoryline are separate classes with headers of their own, so each needs
    // its call.
    Trajectory::Register(r);
    Trajectoryline::Register(r);
    AimSpawner::Register(r);
    CannonBody::Register(r);
    AimController::Register(r);
    CreativeScene::Register(r);
    Basket::Register(r);
    BasketSpawner::Register(r);
    Vector2Int::Register(r);
    Gift::Register(r);
    // Takes no registry either, as with TubeSpawnAnimation; the choice of r has no bearing on it.
    GiftVanishAnimation::Register();
    GiftManager::Register(r);
}

}  // namespace game
