/*
 * Runs one Bullet world for an engine, handing the work to the parts held in Parts. A fixed step
 * goes one way: transforms into bodies, Bullet's step, poses back to transforms, then contact
 * reports, so handlers run on finished poses. Colliders and rigid bodies enter and leave through
 * the body table, which contact tracking and the queries are also built on. Changing gravity or
 * the layer matrix is followed by a call to the body table, because bodies already in the world
 * carry the old setting.
 */
#include "engine/physics/PhysicsWorld.h"

#include <LinearMath/btIDebugDraw.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/internal/BodyTable.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/BulletWorld.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/MaterialCombine.h"
#include "engine/physics/internal/PhysicsQueries.h"

namespace engine {

// Members in the order they are built: each part works on the ones above it. The body table leaves
// before the Bullet world and takes out what is still in it.
struct PhysicsWorld::Parts {
    // The owner is still being constructed here: its _gravity is set but its _parts pointer is
    // not, so no part's constructor may call back into the world.
    explicit Parts(PhysicsWorld& owner) : bodies(owner, bt), contacts(bt, bodies), queries(bt, bodies) {}
    BulletWorld bt;
    BodyTable bodies;
    ContactTracker contacts;
    PhysicsQueries queries;
};

PhysicsWorld::PhysicsWorld() : _parts(std::make_unique<Parts>(*this)) {
    InstallMaterialCombining();
    _parts->bt.world.setGravity(ToBt(_gravity));
}

// Defaulted here and not in the header, because unique_ptr needs the full Parts type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnContactListenerAdded(Component& c) {
    _parts->bodies.ListenerAdded(c);
}

size_t PhysicsWorld::BodyCount() const {
    return _parts->bodies.Count();
}

size_t PhysicsWorld::TouchingPairCount() const {
    return _parts->contacts.TouchingPairCount();
}

void PhysicsWorld::AddCollider(Collider& c) {
    _parts->bodies.AddCollider(c);
}
void PhysicsWorld::RemoveCollider(Collider& c) {
    _parts->bodies.RemoveCollider(c);
}
void PhysicsWorld::RefreshCollider(Collider& c) {
    _parts->bodies.RefreshCollider(c);
}
void PhysicsWorld::AddRigidbody(Rigidbody& rb) {
    _parts->bodies.AddRigidbody(rb);
}
void PhysicsWorld::RemoveRigidbody(Rigidbody& rb) {
    _parts->bodies.RemoveRigidbody(rb);
}
void PhysicsWorld::ReaddRigidbody(Rigidbody& rb) {
    _parts->bodies.ReaddRigidbody(rb);
}

// _gravity is kept beside Bullet's copy because Rigidbody::ApplySettings reads it through
// Gravity(). KeepGravityOff comes last, since Bullet's setter hands the new value on to bodies in
// the world.
void PhysicsWorld::SetGravity(const Vector3& g) {
    _gravity = g;
    _parts->bt.world.setGravity(ToBt(g));
    _parts->bodies.KeepGravityOff();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("PhysicsWorld::IgnoreLayerCollision: layers " + std::to_string(a) + " and " +
                   std::to_string(b) + " must be 0..31");
        return;
    }
    // Bit b of rows[a] set means that a and b collide. Both rows change together so the matrix
    // stays symmetric: ignoring 2 and 5 clears bit 5 (value 32) in row 2 and bit 2 (value 4) in
    // row 5.
    uint32_t* rows = _parts->bt.layerRows;
    if (ignore) {
        rows[a] &= ~(1u << b);
        rows[b] &= ~(1u << a);
    } else {
        rows[a] |= 1u << b;
        rows[b] |= 1u << a;
    }
    // Pairs already in the broadphase were filtered under the old matrix: put every body in again.
    _parts->bodies.ReapplyFilters();
}

// Out-of-range layers read as colliding, and the guard keeps the shift below 32 bits. One row is
// enough to read because IgnoreLayerCollision writes both.
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !(_parts->bt.layerRows[a] & (1u << b));
}

void PhysicsWorld::SyncTransforms() {
    _parts->bodies.SyncTransforms();
}

void PhysicsWorld::OnFixedStep(float dt) {
    if (_parts->contacts.Delivering())
        return;  // a handler stepping the engine again: the outer step finishes first
    _parts->bodies.SyncTransforms();
    _parts->bodies.RecordStepStarts();
    const auto start = std::chrono::steady_clock::now();
    // Zero substeps makes Bullet advance once by exactly dt, with no leftover time carried over or
    // interpolated. A dt of 0 simulates nothing.
    _parts->bt.world.stepSimulation(dt, 0, dt);
    _simulationSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    _parts->bodies.WritePosesBack();
    _parts->contacts.ReportNewContacts();
}

PhysicsWorld::PairPools PhysicsWorld::PairPoolUse() const {
    const GrowingDispatcher& d = _parts->bt.dispatcher;
    // Filled by position in the order PairPools declares its members, capacities before peaks; all
    // are int, so a swap would compile unnoticed.
    return {d.ManifoldCapacity(), d.AlgorithmCapacity(), d.PeakManifolds(), d.PeakAlgorithms()};
}

int PhysicsWorld::SolverContactCapacity() const {
    return _parts->bt.solver.ContactCapacity();
}

void PhysicsWorld::ReserveForBodies(int bodies) {
    // Pairs per crowded moving body, measured on the densest heaps of balls: its neighbours, the
    // course beside it, the triggers it crosses and the predictive contacts of its sweeps.
    constexpr int kPairsPerBody = 16;
    // Contact points: a ball touching its neighbours and the course, one point each.
    constexpr int kContactsPerBody = 8;
    // A negative count is treated as 0. For 100 bodies this asks the dispatcher for 1600 manifolds
    // and 1600 algorithms, the solver for 164 bodies and 800 contact points, and passes 1600 and
    // 100 to contact tracking.
    const int n = std::max(bodies, 0);
    const int pairs = n * kPairsPerBody;
    _parts->bt.dispatcher.Reserve(pairs, pairs);
    _parts->bt.solver.Reserve(n + 64, n * kContactsPerBody);
    _parts->contacts.Reserve(static_cast<size_t>(pairs), static_cast<size_t>(n));
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, LayerMask mask, bool hitTriggers) {
    return _parts->queries.Raycast(origin, direction, hit, maxDistance, mask, hitTriggers);
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                             float maxDistance, LayerMask mask, bool hitTriggers) {
    return _parts->queries.RaycastAll(origin, direction, hits, maxDistance, mask, hitTriggers);
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, LayerMask mask, bool hitTriggers) {
    return _parts->queries.SphereCast(origin, radius, direction, hit, maxDistance, mask, hitTriggers);
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                                LayerMask mask, bool hitTriggers) {
    return _parts->queries.OverlapSphere(center, radius, results, mask, hitTriggers);
}

namespace {

// Hands Bullet's wireframes to the caller as lines of one kind at a time.
class LineSink final : public btIDebugDraw {
public:
    using Line = std::function<void(const Vector3&, const Vector3&, PhysicsWorld::DebugLine)>;
    // Keeps only a pointer, so the caller's function must outlive the sink; DrawDebugLines meets
    // this with a sink on its own stack.
    explicit LineSink(const Line& line) : _line(&line) {}
    // Bullet's drawLine does not say which object a line belongs to, so DrawDebugLines sets this
    // before drawing each one.
    PhysicsWorld::DebugLine kind = PhysicsWorld::DebugLine::Collider;
    void drawLine(const btVector3& from, const btVector3& to, const btVector3&) override {
        (*_line)(FromBt(from), FromBt(to), kind);
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int) override {}
    int getDebugMode() const override { return DBG_DrawWireframe; }

private:
    const Line* _line;
};

}  // namespace

void PhysicsWorld::DrawDebugLines(
    const std::function<void(const Vector3&, const Vector3&, DebugLine)>& line) {
    SyncTransforms();
    btDiscreteDynamicsWorld& world = _parts->bt.world;
    LineSink sink(line);
    // The previous drawer is put back after the loop, because the sink is a local and the world
    // would otherwise keep a pointer to it.
    btIDebugDraw* before = world.getDebugDrawer();
    world.setDebugDrawer(&sink);
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* o = objects[i];
        sink.kind = (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)
                        ? DebugLine::Trigger
                        : DebugLine::Collider;
        world.debugDrawObject(o->getWorldTransform(), o->getCollisionShape(), btVector3(1, 1, 1));
    }
    world.setDebugDrawer(before);
    btDispatcher* dispatcher = world.getDispatcher();
    for (int m = 0; m < dispatcher->getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        for (int c = 0; c < manifold->getNumContacts(); ++c) {
            const btManifoldPoint& p = manifold->getContactPoint(c);
            if (p.getDistance() > 0.0f) continue;  // kept by the manifold but not touching
            // A contact at (1, 2, 0) with normal (0, 1, 0) gives a stroke ending at (1, 2.25, 0).
            // Bullet's normal points from body B towards body A.
            Vector3 at = FromBt(p.getPositionWorldOnB());
            line(at, at + FromBt(p.m_normalWorldOnB) * 0.25f, DebugLine::Contact);
        }
    }
}

}  // namespace engine
