/*
 * Links a chunk's goal and its listeners to the level. Setup is called by the level when the chunk
 * becomes current, and SetActive(false) when the next one takes over. In between, the goal's
 * completion passes through GoalCompleted up to the level, which decides what follows.
 */
#include "game/core/LevelChunk.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "game/ballsystem/Goal.h"
#include "game/core/IChunkActiveListener.h"
#include "game/core/Level.h"

namespace game {

void LevelChunk::Setup(game::Level* level) {
    _level = level;
    // A repeated Setup keeps the live subscription; a second one would report each completion
    // twice.
    if (chunkGoal && !_goalCompleted.Active())
        _goalCompleted = chunkGoal->OnCompleted.Subscribe(this, &LevelChunk::GoalCompleted);
    // Collected afresh on each Setup, and before SetActive below, which walks this list.
    _chunkActiveListeners.clear();
    for (IChunkActiveListener* listener : GetComponentsInChildren<IChunkActiveListener>(true))
        _chunkActiveListeners.push_back({listener, dynamic_cast<engine::Component*>(listener)});
    SetActive(true);
    if (chunkGoal) chunkGoal->Setup(this);
}

void LevelChunk::SetActive(bool value) {
    // The component reference is tested first, since the raw listener pointer alone cannot tell
    // that its object is gone.
    for (const Listener& l : _chunkActiveListeners)
        if (l.component.Get()) l.listener->SetChunkActive(value);
}

void LevelChunk::GoalCompleted() {
    if (game::Level* level = _level.Get()) level->OnCurrentChunkCompleted(this);
}

void LevelChunk::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<LevelChunk>("LevelChunk",
                                    "One screen of a level: a goal to fill, where the camera looks, and "
                                    "where bought gates and gifts go.")
        .BS_FIELD(useTube, "Gates bought while this chunk is current get an exit tube.")
        .BS_FIELD(focusPoint, "The point the camera centres on while the chunk is current.")
        .BS_FIELD(chunkGoal, "The goal that completes the chunk.")
        .BS_FIELD(giftSpawnPoints, "Where gifts may appear while the chunk is current.")
        .BS_FIELD(gateSpawnPoints,
                  "Where bought gates go while the chunk is current, in order of preference; put them in the "
                  "ball stream.");
}

}  // namespace game
