#pragma once
// Plays the Sandbox scene without a level: when created it sets its upgradeable values back to level
// 1 (as a level's start does); before the first frame it makes the parts below it behave as a current
// chunk (its chunk listeners switched on, its flexible gates set up) and starts a game, so spawners,
// gates and goals can be seen and tried before levels exist.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class UpgradeableValue;

class SandboxStage : public engine::Component {
public:
    /// Start a game at once (otherwise the game loop's own start is awaited).
    bool startGame = true;
    /// Flexible gates below get an exit tube.
    bool useTube = true;
    /// Values set back to level 1, with this object's name as their owner.
    std::vector<UpgradeableValue*> upgradeableValues;

    void OnCreate() override;
    void OnStart() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace game
