#pragma once
// The dots of an aim preview: one scene object per dot, placed on the points of a path and shrinking
// from size.x at the muzzle toward size.y at the far end; dots past the path's end are switched off.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace game {

class Trajectory : public engine::Component {
public:
    /// The dot objects, nearest first.
    std::vector<engine::GameObject*> points;
    /// Uniform dot scale at the start and at the end of the path.
    engine::Vector2 size{0.25f, 0.1f};

    /// Moves dot i onto path point i, switches it on and scales it; dots beyond the path go off.
    void UpdatePoints(const std::vector<engine::Vector3>& path);
    /// Shows or hides every dot.
    void SetActive(bool active);

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace game
