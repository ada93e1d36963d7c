#pragma once
// The cannon's animated body: its "Shoot" animation calls Shoot at the moment of firing, which fires
// the nearest AimSpawner on this object or above it.
#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace game {

class CannonBody : public engine::Component {
public:
    /// Fires the cannon this body belongs to.
    void Shoot();

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace game
