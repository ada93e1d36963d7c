#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// A manifold point closer than this counts as touching: Bullet keeps points a little apart from the
// surfaces (up to its breaking threshold) so they persist; those are near, not touching.
constexpr float kTouchDistance = 0.01f;
constexpr float kMaxQueryDistance = 1e6f;

int GroupOf(int layer) {
    return static_cast<int>(1u << layer);
}
int LayerOfGroup(int group) {
    return std::countr_zero(static_cast<uint32_t>(group));
}

// Material combine modes travel with each Bullet object in user index 3 (-1: not one of ours, combined
// the way Bullet does by default).
int EncodeMaterial(const PhysicsMaterial& m) {
    return static_cast<int>(m.frictionCombine) | (static_cast<int>(m.bounceCombine) << 4);
}

float Combine(float a, float b, int modeA, int modeB) {
    switch (static_cast<PhysicsMaterialCombine>(std::max(modeA, modeB))) {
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

CalculateCombinedCallback g_bulletFriction = nullptr;
CalculateCombinedCallback g_bulletRestitution = nullptr;

btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b) {
    int ma = a->getUserIndex3(), mb = b->getUserIndex3();
    if (ma < 0 || mb < 0) return g_bulletFriction(a, b);
    return Combine(a->getFriction(), b->getFriction(), ma & 15, mb & 15);
}

btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    int ma = a->getUserIndex3(), mb = b->getUserIndex3();
    if (ma < 0 || mb < 0) return g_bulletRestitution(a, b);
    return Combine(a->getRestitution(), b->getRestitution(), (ma >> 4) & 15, (mb >> 4) & 15);
}

void InstallCombineCallbacks() {
    if (g_bulletFriction) return;
    g_bulletFriction = gCalculateCombinedFrictionCallback;
    g_bulletRestitution = gCalculateCombinedRestitutionCallback;
    gCalculateCombinedFrictionCallback = CombineFriction;
    gCalculateCombinedRestitutionCallback = CombineRestitution;
}

// Broadphase pairs: the layer matrix decides, and two static bodies never pair (nothing moves them into
// each other, and a static trigger on a static wall reports nothing).
struct LayerFilter : btOverlapFilterCallback {
    const uint32_t* rows = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        int l0 = LayerOfGroup(p0->m_collisionFilterGroup);
        if (l0 >= 32 || !(rows[l0] & static_cast<uint32_t>(p1->m_collisionFilterGroup))) return false;
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return !(o0->isStaticObject() && o1->isStaticObject());
    }
};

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
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(proxy, mask, triggers);
    }
};
using ClosestRay = Filtered<btCollisionWorld::ClosestRayResultCallback>;
using AllRay = Filtered<btCollisionWorld::AllHitsRayResultCallback>;
using ClosestSweep = Filtered<btCollisionWorld::ClosestConvexResultCallback>;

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
        if (cp.getDistance() > 0.0f) return 0;
        bool firstIsSelf = w0->getCollisionObject() == self;
        const btCollisionObject* other = firstIsSelf ? w1->getCollisionObject() : w0->getCollisionObject();
        int child = firstIsSelf ? index1 : index0;
        for (auto& f : *found)
            if (f.first == other && f.second == child) return 0;
        found->emplace_back(other, child);
        return 0;
    }
};

Vector3 SafeNormalize(const Vector3& v) {
    float len = glm::length(v);
    return len > 1e-12f ? v / len : Vector3(0.0f);
}

}  // namespace

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;
    btSphereShape querySphere{1.0f};
    btCollisionObject queryObject;
    std::vector<std::pair<const btCollisionObject*, int>> overlapFound;
};

PhysicsWorld::PhysicsWorld() : _bt(std::make_unique<Bullet>()) {
    InstallCombineCallbacks();
    std::fill(std::begin(_layerRows), std::end(_layerRows), 0xFFFFFFFFu);
    _bt->filter.rows = _layerRows;
    _bt->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&_bt->filter);
    _bt->world.setGravity(ToBt(_gravity));
    _bt->queryObject.setCollisionShape(&_bt->querySphere);
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave first (the engine destroys objects before systems); anything still
    // here is taken out so Bullet never holds an object that dies with its component.
    while (!_entries.empty()) {
        Entry& e = _entries.back();
        if (e.rigidbody) {
            Rigidbody* rb = e.rigidbody;
            _bt->world.removeRigidBody(rb->_body.get());
            rb->_inWorld = false;
            rb->_entry = -1;
            rb->_world = nullptr;
        } else {
            Collider* c = e.collider;
            _bt->world.removeCollisionObject(c->_object.get());
            c->_inWorld = false;
            c->_entry = -1;
            c->_world = nullptr;
        }
        _entries.pop_back();
    }
}

PhysicsWorld* PhysicsWorld::Of(Engine& engine, const char* who) {
    PhysicsWorld* world = engine.GetSystem<PhysicsWorld>();
    if (!world && who)
        Log::Error(std::string(who) +
                   ": the engine has no PhysicsWorld (add one with AddSystem<PhysicsWorld>())");
    return world;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    _gravity = g;
    _bt->world.setGravity(ToBt(g));
    // Bodies that opted out of gravity keep none (Bullet just handed them the new value).
    for (Entry& e : _entries)
        if (e.rigidbody && !e.rigidbody->useGravity) e.rigidbody->_body->setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("PhysicsWorld::IgnoreLayerCollision: layers " + std::to_string(a) + " and " +
                   std::to_string(b) + " must be 0..31");
        return;
    }
    if (ignore) {
        _layerRows[a] &= ~(1u << b);
        _layerRows[b] &= ~(1u << a);
    } else {
        _layerRows[a] |= 1u << b;
        _layerRows[b] |= 1u << a;
    }
    // Pairs already in the broadphase were filtered under the old matrix: put every body in again.
    for (Entry& e : _entries) ApplyFilter(e);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !(_layerRows[a] & (1u << b));
}

// --- Bodies -----------------------------------------------------------------------------------

int PhysicsWorld::AddEntry(const Entry& e) {
    _entries.push_back(e);
    int index = static_cast<int>(_entries.size()) - 1;
    e.object->setUserIndex(index);
    e.object->setUserIndex2(static_cast<int>(_nextSerial++));
    if (_nextSerial == 0) _nextSerial = 1;
    return index;
}

void PhysicsWorld::RemoveEntry(int index) {
    if (index < 0 || index >= static_cast<int>(_entries.size())) return;
    _entries[index].object->setUserIndex(-1);
    int last = static_cast<int>(_entries.size()) - 1;
    if (index != last) {
        _entries[index] = _entries[last];
        Entry& moved = _entries[index];
        moved.object->setUserIndex(index);
        if (moved.rigidbody) moved.rigidbody->_entry = index;
        if (moved.collider) moved.collider->_entry = index;
    }
    _entries.pop_back();
}

void PhysicsWorld::PushPose(Entry& e) {
    Transform& t = *e.transform;
    Vector3 p = t.Position();
    Quaternion q = t.Rotation();
    if (e.collider && e.collider->center != Vector3(0.0f)) p += q * (e.collider->center * t.LossyScale());
    btTransform pose(ToBt(q), ToBt(p));
    if (e.rigidbody) {
        btRigidBody* body = e.rigidbody->_body.get();
        body->setWorldTransform(pose);
        if (!e.rigidbody->isKinematic) {
            body->setInterpolationWorldTransform(pose);
            body->activate(true);
        }
    } else {
        e.object->setWorldTransform(pose);
    }
    if (e.object->getBroadphaseHandle()) _bt->world.updateSingleAabb(e.object);
    e.version = t.Version();
}

void PhysicsWorld::ApplyFilter(Entry& e) {
    e.layer = e.transform->gameObject().Layer();
    int group = GroupOf(e.layer);
    int mask = static_cast<int>(_layerRows[e.layer]);
    if (e.rigidbody) {
        btRigidBody* body = e.rigidbody->_body.get();
        if (body->getBroadphaseHandle()) _bt->world.removeRigidBody(body);
        _bt->world.addRigidBody(body, group, mask);
        if (!e.rigidbody->useGravity) body->setGravity(btVector3(0, 0, 0));
    } else {
        if (e.object->getBroadphaseHandle()) _bt->world.removeCollisionObject(e.object);
        _bt->world.addCollisionObject(e.object, group, mask);
    }
}

bool PhysicsWorld::BuildShape(Collider& c) {
    Vector3 scale = c.transform().LossyScale();
    std::unique_ptr<btCollisionShape> shape = c.CreateShape(scale);
    if (!shape) return false;
    c._shape = std::move(shape);
    c._shapeScale = scale;
    return true;
}

static Rigidbody* NearestBody(const Collider& c) {
    for (const GameObject* g = &c.gameObject(); g; g = g->ParentObject())
        if (Rigidbody* rb = g->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

void PhysicsWorld::ConfigureStandaloneObject(Collider& c) {
    btCollisionObject* o = c._object.get();
    o->setCollisionShape(c._shape.get());
    int flags = o->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // A collider below a rigid body (a trigger riding on a ball) moves; others stand still until code
    // moves them, and two still ones never pair.
    flags |= NearestBody(c) ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    o->forceActivationState(DISABLE_DEACTIVATION);
    o->setFriction(c.material.friction);
    o->setRestitution(c.material.bounciness);
    o->setUserIndex3(EncodeMaterial(c.material));
}

void PhysicsWorld::AddStandalone(Collider& c) {
    if (!c._object) c._object = std::make_unique<btCollisionObject>();
    ConfigureStandaloneObject(c);
    Entry e;
    e.object = c._object.get();
    e.transform = &c.transform();
    e.collider = &c;
    c._entry = AddEntry(e);
    Entry& added = _entries[c._entry];
    PushPose(added);
    ApplyFilter(added);
}

void PhysicsWorld::RemoveStandalone(Collider& c) {
    if (c._entry < 0) return;
    _bt->world.removeCollisionObject(c._object.get());
    RemoveEntry(c._entry);
    c._entry = -1;
}

void PhysicsWorld::AttachToBody(Collider& c, Rigidbody& rb) {
    c._attached = &rb;
    rb._colliders.push_back(&c);
    RebuildBody(rb);
}

void PhysicsWorld::DetachFromBody(Collider& c) {
    Rigidbody* rb = c._attached;
    if (!rb) return;
    c._attached = nullptr;
    auto& v = rb->_colliders;
    v.erase(std::remove(v.begin(), v.end(), &c), v.end());
    if (rb->_inWorld) RebuildBody(*rb);
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c._inWorld) return;
    c._world = this;
    if (!c._shape || c._shapeScale != c.transform().LossyScale() || c.ShapeOutOfDate()) {
        if (!BuildShape(c)) return;
    }
    c._inWorld = true;
    Rigidbody* rb = c.isTrigger ? nullptr : NearestBody(c);
    if (rb && rb->_inWorld) {
        AttachToBody(c, *rb);
    } else {
        AddStandalone(c);
    }
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (!c._inWorld) return;
    if (c._attached) {
        DetachFromBody(c);
    } else {
        RemoveStandalone(c);
    }
    c._inWorld = false;
}

void PhysicsWorld::RefreshCollider(Collider& c) {
    if (!c._inWorld) {
        if (c.IsActiveAndEnabled() && c._world == this) AddCollider(c);
        return;
    }
    // A solid collider becoming a trigger (or back) may change where it belongs.
    Rigidbody* want = c.isTrigger ? nullptr : NearestBody(c);
    if (want && !want->_inWorld) want = nullptr;
    if (want != c._attached) {
        RemoveCollider(c);
        c._shape.reset();
        AddCollider(c);
        return;
    }
    // Same place: swap the shape in without leaving the world, so touching pairs stay known and are
    // not reported again.
    std::unique_ptr<btCollisionShape> old = std::move(c._shape);
    if (!BuildShape(c)) {
        c._shape = std::move(old);
        return;
    }
    if (c._attached) {
        RebuildBody(*c._attached);
    } else {
        ConfigureStandaloneObject(c);
        btCollisionObject* o = c._object.get();
        if (o->getBroadphaseHandle())
            _bt->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(),
                                                                           &_bt->dispatcher);
        PushPose(_entries[c._entry]);
    }
}

void PhysicsWorld::AddRigidbody(Rigidbody& rb) {
    if (rb._inWorld) return;
    rb._world = this;
    if (!rb._body) {
        rb._empty = std::make_unique<btEmptyShape>();
        btRigidBody::btRigidBodyConstructionInfo info(rb.mass, nullptr, rb._empty.get());
        rb._body = std::make_unique<btRigidBody>(info);
    }
    rb._inWorld = true;
    Entry e;
    e.object = rb._body.get();
    e.transform = &rb.transform();
    e.rigidbody = &rb;
    rb._entry = AddEntry(e);
    // Solid colliders below that joined the world on their own now move with this body (a walk
    // without a result vector: a pooled body coming back allocates nothing).
    auto adopt = [&](auto& self, GameObject& g) -> void {
        for (auto& comp : g.Components()) {
            auto* c = dynamic_cast<Collider*>(comp.get());
            if (!c || !c->_inWorld || c->_attached || c->isTrigger || NearestBody(*c) != &rb) continue;
            RemoveStandalone(*c);
            c->_attached = &rb;
            rb._colliders.push_back(c);
        }
        for (Transform* child : g.transform().Children())
            if (child->gameObject().ActiveInHierarchy()) self(self, child->gameObject());
    };
    adopt(adopt, rb.gameObject());
    RebuildBody(rb);
    rb._body->setLinearVelocity(ToBt(rb._pendingVelocity));
    rb._body->setAngularVelocity(ToBt(rb._pendingAngularVelocity));
    rb._body->clearForces();
    Entry& added = _entries[rb._entry];
    PushPose(added);
    added.writeBack = !rb.isKinematic;
    ApplyFilter(added);
    if (!rb.useGravity) rb._body->setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::RemoveRigidbody(Rigidbody& rb) {
    if (!rb._inWorld) return;
    bool objectLeaving = !rb.gameObject().ActiveInHierarchy() || rb.gameObject().IsBeingDestroyed();
    _bt->world.removeRigidBody(rb._body.get());
    RemoveEntry(rb._entry);
    rb._entry = -1;
    rb._inWorld = false;
    std::vector<Collider*> colliders;
    colliders.swap(rb._colliders);
    for (Collider* c : colliders) {
        c->_attached = nullptr;
        // When the whole object goes, its colliders leave right after; otherwise they stay as static.
        if (objectLeaving) {
            c->_inWorld = false;
        } else {
            AddStandalone(*c);
        }
    }
    colliders.clear();
    colliders.swap(rb._colliders);  // keep the capacity for the next time the body comes back
}

void PhysicsWorld::RebuildBody(Rigidbody& rb) {
    btRigidBody* body = rb._body.get();
    btCollisionShape* shape = rb._empty.get();
    const auto& cols = rb._colliders;
    if (cols.size() == 1 && &cols[0]->gameObject() == &rb.gameObject() && cols[0]->center == Vector3(0.0f)) {
        shape = cols[0]->_shape.get();
    } else if (!cols.empty()) {
        if (!rb._compound) rb._compound = std::make_unique<btCompoundShape>();
        btCompoundShape* compound = rb._compound.get();
        while (compound->getNumChildShapes() > 0)
            compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
        Transform& bt = rb.transform();
        Quaternion inv = glm::inverse(bt.Rotation());
        Vector3 origin = bt.Position();
        for (Collider* c : cols) {
            Transform& ct = c->transform();
            Vector3 world = ct.Position() + ct.Rotation() * (c->center * ct.LossyScale());
            btTransform local(ToBt(inv * ct.Rotation()), ToBt(inv * (world - origin)));
            compound->addChildShape(local, c->_shape.get());
        }
        shape = compound;
    }
    bool shapeChanged = body->getCollisionShape() != shape;
    body->setCollisionShape(shape);
    rb.ApplySettings();
    if (shapeChanged && body->getBroadphaseHandle()) {
        _bt->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(body->getBroadphaseHandle(),
                                                                       &_bt->dispatcher);
        _bt->world.updateSingleAabb(body);
    }
}

void PhysicsWorld::ReaddRigidbody(Rigidbody& rb) {
    if (!rb._inWorld) return;
    rb.ApplySettings();
    // A kinematic body's velocity is what Bullet derived from its moves; a body let go starts at rest.
    rb._body->setLinearVelocity(btVector3(0, 0, 0));
    rb._body->setAngularVelocity(btVector3(0, 0, 0));
    Entry& e = _entries[rb._entry];
    e.writeBack = !rb.isKinematic;
    ApplyFilter(e);
    PushPose(e);
}

// --- Stepping ---------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        if (e.layer != e.transform->gameObject().Layer()) ApplyFilter(e);
        if (e.transform->Version() == e.version) continue;
        // A new world scale needs new shapes.
        if (e.collider && e.collider->_shapeScale != e.transform->LossyScale()) {
            RefreshCollider(*e.collider);
            continue;  // the refresh pushed the pose (the table may have changed: look again next time)
        }
        if (e.rigidbody) {
            bool rescaled = false;
            for (Collider* c : e.rigidbody->_colliders)
                if (c->_shapeScale != c->transform().LossyScale()) {
                    std::unique_ptr<btCollisionShape> old = std::move(c->_shape);
                    if (!BuildShape(*c)) c->_shape = std::move(old);
                    rescaled = true;
                }
            if (rescaled) RebuildBody(*e.rigidbody);
        }
        PushPose(e);
    }
}

void PhysicsWorld::OnFixedStep(float dt) {
    if (_delivering) return;  // a handler stepping the engine again: the outer step finishes first
    SyncTransforms();
    _bt->world.stepSimulation(dt, 0, dt);

    // The simulation owns the pose of awake dynamic bodies: write it back.
    for (Entry& e : _entries) {
        if (!e.writeBack || !e.object->isActive()) continue;
        const btTransform& pose = e.object->getWorldTransform();
        e.transform->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        e.version = e.transform->Version();
    }
    FindNewContacts();
    DeliverContacts();
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    int index = object->getUserIndex();
    if (index < 0 || index >= static_cast<int>(_entries.size())) return nullptr;
    const Entry& e = _entries[index];
    if (e.collider) return e.collider;
    const auto& cols = e.rigidbody->_colliders;
    if (cols.empty()) return nullptr;
    bool compound = e.rigidbody->_compound && object->getCollisionShape() == e.rigidbody->_compound.get();
    if (compound && childIndex >= 0 && childIndex < static_cast<int>(cols.size())) return cols[childIndex];
    return cols[0];
}

Rigidbody* PhysicsWorld::RigidbodyOf(const btCollisionObject* object) const {
    int index = object->getUserIndex();
    if (index < 0 || index >= static_cast<int>(_entries.size())) return nullptr;
    const Entry& e = _entries[index];
    return e.rigidbody ? e.rigidbody : (e.collider ? e.collider->_attached : nullptr);
}

namespace {
size_t SlotFor(uint64_t key, size_t mask) {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}
}  // namespace

void PhysicsWorld::PairSet::Reset(size_t expected) {
    size_t want = 64;
    while (want < expected * 2) want *= 2;
    if (slots.size() < want) slots.resize(want);
    std::fill(slots.begin(), slots.end(), 0);
    count = 0;
}

bool PhysicsWorld::PairSet::Insert(uint64_t key) {
    size_t mask = slots.size() - 1;
    for (size_t i = SlotFor(key, mask);; i = (i + 1) & mask) {
        if (slots[i] == key) return false;
        if (slots[i] == 0) {
            slots[i] = key;
            ++count;
            return true;
        }
    }
}

bool PhysicsWorld::PairSet::Contains(uint64_t key) const {
    if (slots.empty()) return false;
    size_t mask = slots.size() - 1;
    for (size_t i = SlotFor(key, mask);; i = (i + 1) & mask) {
        if (slots[i] == key) return true;
        if (slots[i] == 0) return false;
    }
}

void PhysicsWorld::FindNewContacts() {
    btCollisionDispatcher& d = _bt->dispatcher;
    int n = d.getNumManifolds();
    _building.Reset(static_cast<size_t>(n));
    for (int manifoldIndex = 0; manifoldIndex < n; ++manifoldIndex) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(manifoldIndex);
        int count = m->getNumContacts();
        bool touching = false;
        for (int j = 0; j < count && !touching; ++j)
            touching = m->getContactPoint(j).getDistance() < kTouchDistance;
        if (!touching) continue;
        uint64_t a = static_cast<uint32_t>(m->getBody0()->getUserIndex2());
        uint64_t b = static_cast<uint32_t>(m->getBody1()->getUserIndex2());
        uint64_t key = a < b ? (a << 32 | b) : (b << 32 | a);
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
            c.thisCollider = ColliderOf(A, cp.m_index0);
            c.otherCollider = ColliderOf(B, cp.m_index1);
            if (!c.thisCollider || !c.otherCollider) continue;
            if (!p.a.Get()) {
                p.a = c.thisCollider;
                p.b = c.otherCollider;
            }
            _pendingContacts.push_back(c);
        }
        p.contactCount = static_cast<uint32_t>(_pendingContacts.size()) - p.firstContact;
        if (p.contactCount == 0) continue;
        p.rigidbodyA = RigidbodyOf(A);
        p.rigidbodyB = RigidbodyOf(B);
        p.trigger =
            (A->getCollisionFlags() | B->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE;
        _pending.push_back(p);
    }
    std::swap(_touching, _building);
}

namespace {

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

}  // namespace

void PhysicsWorld::DeliverContacts() {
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

// --- Queries ----------------------------------------------------------------------------------

void PhysicsWorld::FillHit(RaycastHit& out, const btCollisionObject* object, const Vector3& point,
                           const Vector3& normal, float distance) const {
    out.point = point;
    out.normal = SafeNormalize(normal);
    out.distance = distance;
    out.collider = ColliderOf(object, -1);
    out.rigidbody = RigidbodyOf(object);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, LayerMask mask, bool hitTriggers) {
    Vector3 dir = SafeNormalize(direction);
    if (dir == Vector3(0.0f) || !(maxDistance > 0.0f)) return false;
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    SyncTransforms();
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    ClosestRay cb(from, to, mask.value, hitTriggers);
    _bt->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    FillHit(hit, cb.m_collisionObject, FromBt(cb.m_hitPointWorld), FromBt(cb.m_hitNormalWorld),
            cb.m_closestHitFraction * maxDistance);
    return hit.collider != nullptr;
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                             float maxDistance, LayerMask mask, bool hitTriggers) {
    hits.clear();
    Vector3 dir = SafeNormalize(direction);
    if (dir == Vector3(0.0f) || !(maxDistance > 0.0f)) return 0;
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    SyncTransforms();
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    AllRay cb(from, to, mask.value, hitTriggers);
    _bt->world.rayTest(from, to, cb);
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

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, LayerMask mask, bool hitTriggers) {
    Vector3 dir = SafeNormalize(direction);
    if (dir == Vector3(0.0f) || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    SyncTransforms();
    _bt->querySphere.setUnscaledRadius(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));
    ClosestSweep cb(from.getOrigin(), to.getOrigin(), mask.value, hitTriggers);
    _bt->world.convexSweepTest(&_bt->querySphere, from, to, cb);
    if (!cb.hasHit()) return false;
    FillHit(hit, cb.m_hitCollisionObject, FromBt(cb.m_hitPointWorld), FromBt(cb.m_hitNormalWorld),
            cb.m_closestHitFraction * maxDistance);
    return hit.collider != nullptr;
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                                LayerMask mask, bool hitTriggers) {
    results.clear();
    if (!(radius > 0.0f)) return 0;
    SyncTransforms();
    _bt->querySphere.setUnscaledRadius(radius);
    _bt->queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    _bt->overlapFound.clear();
    Overlap cb;
    cb.mask = mask.value;
    cb.triggers = hitTriggers;
    cb.self = &_bt->queryObject;
    cb.found = &_bt->overlapFound;
    _bt->world.contactTest(&_bt->queryObject, cb);
    for (auto& [object, child] : _bt->overlapFound) {
        Collider* c = ColliderOf(object, child);
        if (c && std::find(results.begin(), results.end(), c) == results.end()) results.push_back(c);
    }
    return static_cast<int>(results.size());
}

}  // namespace engine
