#include "engine/physics/PhysicsWorld.h"

#include <chrono>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/MaterialCombine.h"

namespace engine {

PhysicsWorld::PhysicsWorld()
    : _bt(std::make_unique<BulletWorld>()),
      _bodies(*this, *_bt),
      _contacts(*_bt, _bodies),
      _queries(*_bt, _bodies) {
    InstallMaterialCombining();
    _bt->world.setGravity(ToBt(_gravity));
}

// The body table leaves first and takes out what is still in the Bullet world.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(const Vector3& g) {
    _gravity = g;
    _bt->world.setGravity(ToBt(g));
    _bodies.KeepGravityOff();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("PhysicsWorld::IgnoreLayerCollision: layers " + std::to_string(a) + " and " +
                   std::to_string(b) + " must be 0..31");
        return;
    }
    uint32_t* rows = _bt->layerRows;
    if (ignore) {
        rows[a] &= ~(1u << b);
        rows[b] &= ~(1u << a);
    } else {
        rows[a] |= 1u << b;
        rows[b] |= 1u << a;
    }
    // Pairs already in the broadphase were filtered under the old matrix: put every body in again.
    _bodies.ReapplyFilters();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !(_bt->layerRows[a] & (1u << b));
}

void PhysicsWorld::SyncTransforms() {
    _bodies.SyncTransforms();
}

void PhysicsWorld::OnFixedStep(float dt) {
    if (_contacts.Delivering()) return;  // a handler stepping the engine again: the outer step finishes first
    _bodies.SyncTransforms();
    _bodies.RecordStepStarts();
    const auto start = std::chrono::steady_clock::now();
    _bt->world.stepSimulation(dt, 0, dt);
    _simulationSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    _bodies.WritePosesBack();
    _contacts.ReportNewContacts();
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, LayerMask mask, bool hitTriggers) {
    return _queries.Raycast(origin, direction, hit, maxDistance, mask, hitTriggers);
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                             float maxDistance, LayerMask mask, bool hitTriggers) {
    return _queries.RaycastAll(origin, direction, hits, maxDistance, mask, hitTriggers);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, LayerMask mask, bool hitTriggers) {
    return _queries.SphereCast(origin, radius, direction, hit, maxDistance, mask, hitTriggers);
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                                LayerMask mask, bool hitTriggers) {
    return _queries.OverlapSphere(center, radius, results, mask, hitTriggers);
}

}  // namespace engine
