/*
 * Binds the record's two integers to the type registry, so content can set them by name.
 */
#include "game/world/Vector2Int.h"

#include "engine/content/TypeRegistry.h"

namespace game {

void Vector2Int::Register(engine::TypeRegistry& r) {
    r.RegisterRecord<Vector2Int>("Vector2Int", "Two whole numbers.")
        .BS_FIELD(x, "The first number.")
        .BS_FIELD(y, "The second number.");
}

}  // namespace game
