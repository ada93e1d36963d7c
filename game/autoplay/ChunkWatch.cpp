/*
 * Reports a change of chunk once, by comparing the level's index with the remembered one.
 */
#include "game/autoplay/ChunkWatch.h"

#include "game/core/Level.h"

namespace game {

bool ChunkWatch::Enter(const Level& level, double now) {
    if (level.CurrentChunkIndex() == _chunk) return false;
    _chunk = level.CurrentChunkIndex();
    _since = now;
    return true;
}

}  // namespace game
