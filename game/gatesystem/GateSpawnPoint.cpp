/*
 * Keeps the first gate it is given; SetGate ignores later ones without telling the caller, and
 * nothing here empties the slot again.
 */
#include "game/gatesystem/GateSpawnPoint.h"

#include "engine/content/TypeRegistry.h"

namespace game {

bool GateSpawnPoint::CanSetGate(FlexibleGate*) const {
    return _currentGate == nullptr;
}

void GateSpawnPoint::SetGate(FlexibleGate* gate) {
    if (CanSetGate(gate)) _currentGate = gate;
}

void GateSpawnPoint::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<GateSpawnPoint>("GateSpawnPoint", "A slot that can hold one bought flexible gate.");
}

}  // namespace game
