/*
 * Answers ray, sphere sweep and sphere overlap queries through Bullet and turns its results into
 * engine colliders and hits. Each query checks its arguments, syncs changed transforms into the
 * bodies, then runs a Bullet test whose callback filters by layer and trigger flag. The sphere
 * queries share one shape that is resized on each call, and the overlap also reuses a probe object
 * and a result list, so two of them must not run at once on the same instance.
 */
#include "engine/physics/internal/PhysicsQueries.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>

#include "engine/physics/internal/BodyTable.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/BulletWorld.h"

namespace engine {

namespace {

// Caps the ray or sweep length, so an infinite maxDistance still gives a finite end point.
constexpr float kMaxQueryDistance = 1e6f;

// Only the object's own group is tested against the query's mask. An object without contact
// response counts as a trigger.
bool QueryAccepts(const btBroadphaseProxy* proxy, uint32_t mask, bool hitTriggers) {
    if (!(static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask)) return false;
    if (hitTriggers) return true;
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

// A Bullet query callback that also applies the layer mask and the trigger choice.
template <class Base>
struct Filtered : Base {
    uint32_t mask;
    bool triggers;
    Filtered(const btVector3& a, const btVector3& b, uint32_t m, bool t) : Base(a, b), mask(m), triggers(t) {}
    // Replaces the base callback's own group and mask test, so the filter fields Bullet keeps
    // there play no part.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(proxy, mask, triggers);
    }
};
using ClosestRay = Filtered<btCollisionWorld::ClosestRayResultCallback>;
using AllRay = Filtered<btCollisionWorld::AllHitsRayResultCallback>;
using ClosestSweep = Filtered<btCollisionWorld::ClosestConvexResultCallback>;

// Collects each touched (object, child) pair once, however many contact points Bullet reports for
// it.
struct Overlap : btCollisionWorld::ContactResultCallback {
    uint32_t mask;
    bool triggers;
    const btCollisionObject* self;
    std::vector<std::pair<const btCollisionObject*, int>>* found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(proxy, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance is a gap between the surfaces; zero, just touching, still counts as
        // overlap.
        if (cp.getDistance() > 0.0f) return 0;
        // The probe may arrive as either of the two objects, so the other one and its child index
        // are picked by comparison.
        bool firstIsSelf = w0->getCollisionObject() == self;
        const btCollisionObject* other = firstIsSelf ? w1->getCollisionObject() : w0->getCollisionObject();
        int child = firstIsSelf ? index1 : index0;
        for (auto& f : *found)
            if (f.first == other && f.second == child) return 0;
        found->emplace_back(other, child);
        return 0;
    }
};

// Gives the zero vector for a length of 1e-12 or less instead of dividing by it; the casts test
// for that result to refuse a direction.
Vector3 SafeNormalize(const Vector3& v) {
    float len = glm::length(v);
    return len > 1e-12f ? v / len : Vector3(0.0f);
}

}  // namespace

PhysicsQueries::PhysicsQueries(BulletWorld& bt, BodyTable& bodies)
    : _bt(bt),
      _bodies(bodies),
      _sphere(std::make_unique<btSphereShape>(1.0f)),
      _probe(std::make_unique<btCollisionObject>()) {
    // The probe keeps a plain pointer to the sphere, so the sphere must outlive it; members are
    // destroyed in reverse order, which holds while _sphere is declared before _probe.
    _probe->setCollisionShape(_sphere.get());
}

// Defined here because the header only forward-declares the Bullet types, and unique_ptr needs
// them complete to delete them.
PhysicsQueries::~PhysicsQueries() = default;

void PhysicsQueries::FillHit(RaycastHit& out, const btCollisionObject* object, const Vector3& point,
                             const Vector3& normal, float distance) const {
    out.point = point;
    out.normal = SafeNormalize(normal);
    out.distance = distance;
    // Closest and all-hits results carry no child index here, hence -1.
    out.collider = _bodies.ColliderOf(object, -1);
    out.rigidbody = _bodies.RigidbodyOf(object);
}

bool PhysicsQueries::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                             float maxDistance, LayerMask mask, bool hitTriggers) {
    Vector3 dir = SafeNormalize(direction);
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // distances.
    if (dir == Vector3(0.0f) || !(maxDistance > 0.0f)) return false;
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    _bodies.SyncTransforms();
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    ClosestRay cb(from, to, mask.value, hitTriggers);
    _bt.world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    // Bullet reports the hit as a fraction of the path: 0.25 of a 40 unit ray is a distance of 10.
    FillHit(hit, cb.m_collisionObject, FromBt(cb.m_hitPointWorld), FromBt(cb.m_hitNormalWorld),
            cb.m_closestHitFraction * maxDistance);
    // An object with no collider counts as a miss, though hit has been written by then; callers
    // should read it only on true.
    return hit.collider != nullptr;
}

int PhysicsQueries::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                               float maxDistance, LayerMask mask, bool hitTriggers) {
    // Cleared before the argument checks, so a refused query leaves no hits from an earlier call.
    hits.clear();
    Vector3 dir = SafeNormalize(direction);
    if (dir == Vector3(0.0f) || !(maxDistance > 0.0f)) return 0;
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    _bodies.SyncTransforms();
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    AllRay cb(from, to, mask.value, hitTriggers);
    _bt.world.rayTest(from, to, cb);
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
        RaycastHit h;
        FillHit(h, cb.m_collisionObjects[i], FromBt(cb.m_hitPointWorld[i]), FromBt(cb.m_hitNormalWorld[i]),
                cb.m_hitFractions[i] * maxDistance);
        if (h.collider) hits.push_back(h);
    }
    // Bullet hands them out in broadphase order; nearest first is what callers can rely on.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(hits.size());
}

// Sweeps the sphere's centre along the path, so the distance is how far the centre travels, not
// how far away the contact point lies: a sphere of radius 1 heading straight at a wall 10 away
// reports about 9.
bool PhysicsQueries::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                RaycastHit& hit, float maxDistance, LayerMask mask, bool hitTriggers) {
    Vector3 dir = SafeNormalize(direction);
    if (dir == Vector3(0.0f) || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    _bodies.SyncTransforms();
    _sphere->setUnscaledRadius(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));
    ClosestSweep cb(from.getOrigin(), to.getOrigin(), mask.value, hitTriggers);
    _bt.world.convexSweepTest(_sphere.get(), from, to, cb);
    if (!cb.hasHit()) return false;
    FillHit(hit, cb.m_hitCollisionObject, FromBt(cb.m_hitPointWorld), FromBt(cb.m_hitNormalWorld),
            cb.m_closestHitFraction * maxDistance);
    return hit.collider != nullptr;
}

int PhysicsQueries::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                                  LayerMask mask, bool hitTriggers) {
    results.clear();
    if (!(radius > 0.0f)) return 0;
    _bodies.SyncTransforms();
    _sphere->setUnscaledRadius(radius);
    // The probe is placed only for this test and is not added to the world here; contactTest takes
    // its shape and transform directly.
    _probe->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    _overlapFound.clear();
    Overlap cb;
    cb.mask = mask.value;
    cb.triggers = hitTriggers;
    cb.self = _probe.get();
    cb.found = &_overlapFound;
    _bt.world.contactTest(_probe.get(), cb);
    for (auto& [object, child] : _overlapFound) {
        Collider* c = _bodies.ColliderOf(object, child);
        // Several children may resolve to the same collider, so each is listed once, in the order
        // found. The linear search suits short result lists.
        if (c && std::find(results.begin(), results.end(), c) == results.end()) results.push_back(c);
    }
    return static_cast<int>(results.size());
}

}  // namespace engine
