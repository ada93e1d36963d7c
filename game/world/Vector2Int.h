#pragma once
// A pair of whole numbers, written in content as {"x": 20, "y": 45} (a range, a grid cell).
#include <cstdint>

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace game {

struct Vector2Int {
    int32_t x = 0;
    int32_t y = 0;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace game
