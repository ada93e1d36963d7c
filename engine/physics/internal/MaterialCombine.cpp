/*
 * Puts the engine's friction and bounce rules in place of Bullet's two global combine callbacks.
 * Each replacement unpacks both objects' modes from user index 3 and passes them with the two
 * surface values to one shared function, or calls the saved Bullet callback when either index is
 * negative.
 */
#include "engine/physics/internal/MaterialCombine.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {

namespace {

CalculateCombinedCallback g_bulletFriction = nullptr;
CalculateCombinedCallback g_bulletRestitution = nullptr;

PhysicsMaterialCombine FrictionMode(int packed) {
    return static_cast<PhysicsMaterialCombine>(packed & 15);
}
PhysicsMaterialCombine BounceMode(int packed) {
    return static_cast<PhysicsMaterialCombine>((packed >> 4) & 15);
}

btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
    int ma = a->getUserIndex3(), mb = b->getUserIndex3();
    if (ma < 0 || mb < 0) return g_bulletFriction(a, b);
    return CombineMaterialValues(a->getFriction(), b->getFriction(), FrictionMode(ma), FrictionMode(mb));
}

btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    int ma = a->getUserIndex3(), mb = b->getUserIndex3();
    if (ma < 0 || mb < 0) return g_bulletRestitution(a, b);
    return CombineMaterialValues(a->getRestitution(), b->getRestitution(), BounceMode(ma), BounceMode(mb));
}

}  // namespace

// Four bits per mode: friction 2 and bounce 3 pack to 2 | 48 = 50, and 50 & 15 gives 2, 50 >> 4
// gives 3.
int EncodeCombineModes(const PhysicsMaterial& m) {
    return static_cast<int>(m.frictionCombine) | (static_cast<int>(m.bounceCombine) << 4);
}

float CombineMaterialValues(float a, float b, PhysicsMaterialCombine modeA, PhysicsMaterialCombine modeB) {
    // The larger enumerator decides for both sides, so swapping the objects changes nothing.
    switch (std::max(modeA, modeB)) {
        case PhysicsMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicsMaterialCombine::Multiply:
            return a * b;
        case PhysicsMaterialCombine::Maximum:
            return std::max(a, b);
        case PhysicsMaterialCombine::Average:
        default:
            return 0.5f * (a + b);
    }
}

void InstallMaterialCombining() {
    // A second pass would save our own functions as Bullet's, and the fallback would then call
    // itself without end.
    if (g_bulletFriction) return;
    g_bulletFriction = gCalculateCombinedFrictionCallback;
    g_bulletRestitution = gCalculateCombinedRestitutionCallback;
    gCalculateCombinedFrictionCallback = CombineFriction;
    gCalculateCombinedRestitutionCallback = CombineRestitution;
}

}  // namespace engine
