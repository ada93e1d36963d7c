/*
 * Answers the questions the bot and its strategies ask of the running game, each falling back to
 * zero, null or false when something on the way to the answer is absent.
 */
#include "game/autoplay/AutoplayContext.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ballsystem/Goal.h"
#include "game/core/Level.h"
#include "game/core/LevelChunk.h"
#include "game/core/LevelManager.h"

namespace game {

double AutoplayContext::Now() const {
    return engine ? engine->time().Elapsed() : 0.0;
}

Level* AutoplayContext::CurrentLevel() const {
    LevelManager* manager = levelManager.Get();
    return manager ? manager->CurrentLevel() : nullptr;
}

int AutoplayContext::ScoredInChunk() const {
    Level* level = CurrentLevel();
    LevelChunk* current = level ? level->CurrentChunk() : nullptr;
    Goal* goal = current ? current->ChunkGoal() : nullptr;
    // Health lost is the score: a goal with MaxHealth 50 and CurrentHealth 42 gives 8.
    return goal ? goal->MaxHealth() - goal->CurrentHealth() : 0;
}

bool AutoplayContext::TapButton(const char* what, engine::GameObject* object) {
    engine::Vector2 at;
    if (!object || !view.IsTappable(*object, at)) return false;
    engine::Log::Info(std::string("Bot => tap ") + what);
    fingers.Tap(at);
    return true;
}

uint64_t ObjectKey(const engine::Object& o) {
    // Generation 2 with index 5 gives 0x200000005, so two objects that share an index but not a
    // generation get different keys.
    return (static_cast<uint64_t>(o.Id().generation) << 32) | o.Id().index;
}

}  // namespace game
