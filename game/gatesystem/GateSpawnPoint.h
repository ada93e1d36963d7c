#pragma once
// A slot that can hold one flexible gate.
#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class FlexibleGate;

class GateSpawnPoint : public engine::Component {
public:
    /// The gate held, or nullptr.
    FlexibleGate* CurrentGate() const { return _currentGate; }
    /// True while the point holds no gate.
    bool CanSetGate(FlexibleGate* gate) const;
    /// Holds `gate` when the point is free.
    void SetGate(FlexibleGate* gate);

    static void Register(engine::TypeRegistry& registry);

private:
    FlexibleGate* _currentGate = nullptr;
};

}  // namespace game
