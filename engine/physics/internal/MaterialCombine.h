#pragma once
// How the surfaces of two touching colliders combine into the friction and bounciness of their contact.
// Each Bullet object of ours carries its material's combine modes in its user index 3; an object
// without them (-1) makes the pair combine the way Bullet does by default.
#include "engine/physics/PhysicsMaterial.h"

namespace engine {

/// The combine modes of `m` packed for a Bullet object's user index 3.
int EncodeCombineModes(const PhysicsMaterial& m);
/// Two values combined by the higher-ranked of the two modes.
float CombineMaterialValues(float a, float b, PhysicsMaterialCombine modeA, PhysicsMaterialCombine modeB);
/// Makes Bullet combine friction and restitution by the packed modes; for the whole process, so once
/// is enough (later calls do nothing).
void InstallMaterialCombining();

}  // namespace engine
