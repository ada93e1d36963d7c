/*
 * Registers the pair as a content record with its two fields.
 */
#include "game/world/Vector2Int.h"

#include "engine/content/TypeRegistry.h"

namespace game {

void Vector2Int::Register(engine::TypeRegistry& r) {
    r.RegisterRecord<Vector2Int>("Vector2Int").BS_FIELD(x).BS_FIELD(y);
}

}  // namespace game
