#pragma once
// One section of a level: a focus point the camera centres on, a goal that ends it, and the spawn
// points of bought gates and gifts. While it is current it keeps the chunk listeners below it (the
// automatic spawners) switched on, and its goal moves the level's progress counter.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

namespace game {

class Goal;
class IChunkActiveListener;
class Level;

class LevelChunk : public engine::Component {
public:
    /// Gates bought while this chunk is current get an exit tube.
    bool useTube = true;
    /// The point the camera centres on while the chunk is current.
    engine::GameObject* focusPoint = nullptr;
    /// The goal that completes the chunk.
    Goal* chunkGoal = nullptr;
    /// Where gifts may appear while the chunk is current.
    std::vector<engine::GameObject*> giftSpawnPoints;
    /// Where bought gates may be placed while the chunk is current, in order of preference.
    std::vector<engine::GameObject*> gateSpawnPoints;

    /// The chunk becomes current in `level`: it follows its goal's completion, collects its chunk
    /// listeners, switches them on and links the goal to itself.
    void Setup(game::Level* level);
    /// Switches the collected chunk listeners on or off (scene objects are left as they are).
    void SetActive(bool value);

    bool UseTube() const { return useTube; }
    engine::GameObject* FocusPoint() const { return focusPoint; }
    Goal* ChunkGoal() const { return chunkGoal; }
    const std::vector<engine::GameObject*>& GiftSpawnPoints() const { return giftSpawnPoints; }
    const std::vector<engine::GameObject*>& GateSpawnPoints() const { return gateSpawnPoints; }
    /// The level that made this chunk current, or nullptr.
    game::Level* Level() const { return _level.Get(); }

    static void Register(engine::TypeRegistry& registry);

private:
    void GoalCompleted();

    struct Listener {
        IChunkActiveListener* listener;
        engine::Ref<engine::Component> component;  // to skip a listener destroyed since
    };
    std::vector<Listener> _chunkActiveListeners;
    engine::Ref<game::Level> _level;
    engine::Subscription _goalCompleted;
};

}  // namespace game
