#include "engine/physics/internal/ContactTracker.h"

#include <utility>

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <LinearMath/btAabbUtil2.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BodyTable.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/BulletWorld.h"

namespace engine {

namespace {

// A manifold point closer than this counts as touching: Bullet keeps points a little apart from the
// surfaces (up to its breaking threshold) so they persist; those are near, not touching.
constexpr float kTouchDistance = 0.01f;

// Calls fn on the active, enabled components of `g` and, when different, of the rigid body's object.
template <class F>
void ForEachReceiver(std::vector<Ref<Component>>& scratch, GameObject& g, GameObject* bodyObject, F&& fn) {
    scratch.clear();
    for (auto& c : g.Components()) scratch.emplace_back(c.get());
    if (bodyObject && bodyObject != &g)
        for (auto& c : bodyObject->Components()) scratch.emplace_back(c.get());
    // By index: a handler may start a nested lookup that reuses nothing here, but keep it simple.
    for (size_t i = 0; i < scratch.size(); ++i)
        if (Component* c = scratch[i].Get(); c && c->IsActiveAndEnabled()) fn(*c);
}

// Whether `mover`, swept in a straight line from `from` to where it stands now, meets the trigger
// `other` on the way; `point` and `normal` (on the trigger, towards the mover) say where first.
bool SweepMeets(const btCollisionObject* mover, const Vector3& from, const btCollisionObject* other,
                btVector3& point, btVector3& normal) {
    const btCollisionShape* shape = mover->getCollisionShape();
    if (!shape->isConvex() || !other->getBroadphaseHandle()) return false;
    const btTransform& to = mover->getWorldTransform();
    const btTransform start(to.getBasis(), ToBt(from));
    // First the segment against the trigger's box grown by the mover's own size: most near misses end
    // here.
    btVector3 lo, hi;
    shape->getAabb(btTransform(to.getBasis()), lo, hi);
    const btVector3 grow = (hi - lo) * 0.5f;
    btScalar param = 1;
    btVector3 hitNormal;
    if (!btRayAabb(start.getOrigin(), to.getOrigin(), other->getBroadphaseHandle()->m_aabbMin - grow,
                   other->getBroadphaseHandle()->m_aabbMax + grow, param, hitNormal))
        return false;
    btCollisionWorld::ClosestConvexResultCallback hit(start.getOrigin(), to.getOrigin());
    btCollisionWorld::objectQuerySingle(static_cast<const btConvexShape*>(shape), start, to,
                                        const_cast<btCollisionObject*>(other), other->getCollisionShape(),
                                        other->getWorldTransform(), hit, 0);
    if (!hit.hasHit()) return false;
    point = hit.m_hitPointWorld;
    normal = hit.m_hitNormalWorld;
    return true;
}

}  // namespace

ContactTracker::ContactTracker(BulletWorld& bt, const BodyTable& bodies) : _bt(bt), _bodies(bodies) {}

void ContactTracker::Reserve(size_t pairs, size_t enters) {
    _touching.Reserve(pairs);
    _building.Reserve(pairs);
    _pending.reserve(enters);
    _pendingContacts.reserve(enters * 4);
}

void ContactTracker::ReportNewContacts() {
    FindNewContacts();
    DeliverContacts();
}

void ContactTracker::FindNewContacts() {
    // Only pairs with a body that hears contacts are tracked; with none, nothing is walked.
    if (_bodies.ListeningCount() == 0) {
        if (_touching.Count() > 0) _touching.Reset(0);
        return;
    }
    btCollisionDispatcher& d = _bt.dispatcher;
    int n = d.getNumManifolds();
    _building.Reset(static_cast<size_t>(n));
    for (int manifoldIndex = 0; manifoldIndex < n; ++manifoldIndex) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(manifoldIndex);
        if (!_bodies.Listens(m->getBody0()->getUserIndex()) &&
            !_bodies.Listens(m->getBody1()->getUserIndex()))
            continue;
        int count = m->getNumContacts();
        bool touching = false;
        for (int j = 0; j < count && !touching; ++j)
            touching = m->getContactPoint(j).getDistance() < kTouchDistance;
        if (!touching) {
            SweptTriggerCrossing(m);
            continue;
        }
        uint64_t key = PairSet::Key(static_cast<uint32_t>(m->getBody0()->getUserIndex2()),
                                    static_cast<uint32_t>(m->getBody1()->getUserIndex2()));
        if (!_building.Insert(key) || _touching.Contains(key)) continue;

        const btCollisionObject* A = m->getBody0();
        const btCollisionObject* B = m->getBody1();
        PendingEnter p;
        p.firstContact = static_cast<uint32_t>(_pendingContacts.size());
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& cp = m->getContactPoint(j);
            if (cp.getDistance() >= kTouchDistance) continue;
            ContactPoint c;
            c.point = FromBt((cp.m_positionWorldOnA + cp.m_positionWorldOnB) * 0.5f);
            c.normal = FromBt(cp.m_normalWorldOnB);  // points from B towards A: A's view
            c.separation = cp.getDistance();
            c.thisCollider = _bodies.ColliderOf(A, cp.m_index0);
            c.otherCollider = _bodies.ColliderOf(B, cp.m_index1);
            if (!c.thisCollider || !c.otherCollider) continue;
            if (!p.a.Get()) {
                p.a = c.thisCollider;
                p.b = c.otherCollider;
            }
            _pendingContacts.push_back(c);
        }
        p.contactCount = static_cast<uint32_t>(_pendingContacts.size()) - p.firstContact;
        if (p.contactCount == 0) continue;
        p.rigidbodyA = _bodies.RigidbodyOf(A);
        p.rigidbodyB = _bodies.RigidbodyOf(B);
        p.trigger =
            (A->getCollisionFlags() | B->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE;
        _pending.push_back(p);
    }
    std::swap(_touching, _building);
}

void ContactTracker::SweptTriggerCrossing(const btPersistentManifold* m) {
    // Narrow phase looks at where bodies stand at each step; a fast body can stand above a trigger at
    // one step and below it at the next. A body with continuous detection that moved far in the step
    // has its path swept against the trigger, and a crossing counts as touching in that step.
    const btCollisionObject* A = m->getBody0();
    const btCollisionObject* B = m->getBody1();
    const int flagsA = A->getCollisionFlags(), flagsB = B->getCollisionFlags();
    if (!((flagsA | flagsB) & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return;
    Vector3 from;
    const bool aMoves = _bodies.SweptLastStep(A, from);
    if (!aMoves && !_bodies.SweptLastStep(B, from)) return;
    const btCollisionObject* mover = aMoves ? A : B;
    const btCollisionObject* trigger = aMoves ? B : A;
    btVector3 point, normal;
    if (!SweepMeets(mover, from, trigger, point, normal)) return;
    uint64_t key =
        PairSet::Key(static_cast<uint32_t>(A->getUserIndex2()), static_cast<uint32_t>(B->getUserIndex2()));
    if (!_building.Insert(key) || _touching.Contains(key)) return;
    ContactPoint c;
    c.point = FromBt(point);
    c.normal = FromBt(aMoves ? normal : -normal);  // A's view, as for a contact
    c.separation = 0.0f;
    c.thisCollider = _bodies.ColliderOf(A, -1);
    c.otherCollider = _bodies.ColliderOf(B, -1);
    if (!c.thisCollider || !c.otherCollider) return;
    PendingEnter p;
    p.a = c.thisCollider;
    p.b = c.otherCollider;
    p.firstContact = static_cast<uint32_t>(_pendingContacts.size());
    _pendingContacts.push_back(c);
    p.contactCount = 1;
    p.rigidbodyA = _bodies.RigidbodyOf(A);
    p.rigidbodyB = _bodies.RigidbodyOf(B);
    p.trigger = true;
    _pending.push_back(p);
}

void ContactTracker::DeliverContacts() {
    if (_pending.empty()) return;
    _delivering = true;
    for (size_t i = 0; i < _pending.size(); ++i) {
        const PendingEnter p = _pending[i];
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? p.a.Get() : p.b.Get();
            Collider* other = side == 0 ? p.b.Get() : p.a.Get();
            if (!self || !other) break;
            Rigidbody* selfBody = (side == 0 ? p.rigidbodyA : p.rigidbodyB).Get();
            GameObject* bodyObject = selfBody ? &selfBody->gameObject() : nullptr;
            if (p.trigger) {
                Ref<Collider> otherRef(other);
                ForEachReceiver(_receivers, self->gameObject(), bodyObject, [&](Component& c) {
                    if (Collider* o = otherRef.Get()) c.OnTriggerEnter(*o);
                });
                continue;
            }
            _collision.collider = other;
            _collision.gameObject = &other->gameObject();
            _collision.rigidbody = (side == 0 ? p.rigidbodyB : p.rigidbodyA).Get();
            _collision.contacts.clear();
            for (uint32_t k = 0; k < p.contactCount; ++k) {
                ContactPoint c = _pendingContacts[p.firstContact + k];
                if (side == 1) {
                    c.normal = -c.normal;
                    std::swap(c.thisCollider, c.otherCollider);
                }
                _collision.contacts.push_back(c);
            }
            ForEachReceiver(_receivers, self->gameObject(), bodyObject,
                            [&](Component& c) { c.OnCollisionEnter(_collision); });
        }
    }
    _pending.clear();
    _pendingContacts.clear();
    _collision.collider = nullptr;
    _collision.gameObject = nullptr;
    _collision.rigidbody = nullptr;
    _collision.contacts.clear();
    _delivering = false;
}

}  // namespace engine
