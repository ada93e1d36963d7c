#include "engine/physics/internal/BodyTable.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/BulletWorld.h"
#include "engine/physics/internal/MaterialCombine.h"

namespace engine {

namespace {

Rigidbody* NearestBody(const Collider& c) {
    for (const GameObject* g = &c.gameObject(); g; g = g->ParentObject())
        if (Rigidbody* rb = g->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

}  // namespace

BodyTable::BodyTable(PhysicsWorld& owner, BulletWorld& bt) : _owner(owner), _bt(bt) {}

BodyTable::~BodyTable() {
    // Components normally leave first (the engine destroys objects before systems); anything still
    // here is taken out so Bullet never holds an object that dies with its component.
    while (!_entries.empty()) {
        Entry& e = _entries.back();
        if (e.rigidbody) {
            Rigidbody* rb = e.rigidbody;
            _bt.world.removeRigidBody(rb->_body.get());
            rb->_inWorld = false;
            rb->_parked = false;
            rb->_entry = -1;
            rb->_world = nullptr;
        } else {
            Collider* c = e.collider;
            _bt.world.removeCollisionObject(c->_object.get());
            c->_inWorld = false;
            c->_entry = -1;
            c->_world = nullptr;
        }
        _entries.pop_back();
    }
}

int BodyTable::AddEntry(const Entry& e) {
    _entries.push_back(e);
    _listens.push_back(0);  // set once the entry knows its colliders
    int index = static_cast<int>(_entries.size()) - 1;
    e.object->setUserIndex(index);
    e.object->setUserIndex2(static_cast<int>(_nextSerial++));
    if (_nextSerial == 0) _nextSerial = 1;
    return index;
}

void BodyTable::RemoveEntry(int index) {
    if (index < 0 || index >= static_cast<int>(_entries.size())) return;
    _entries[index].object->setUserIndex(-1);
    _listening -= _listens[index];
    int last = static_cast<int>(_entries.size()) - 1;
    if (index != last) {
        _entries[index] = _entries[last];
        _listens[index] = _listens[last];
        Entry& moved = _entries[index];
        moved.object->setUserIndex(index);
        if (moved.rigidbody) moved.rigidbody->_entry = index;
        if (moved.collider) moved.collider->_entry = index;
    }
    _entries.pop_back();
    _listens.pop_back();
}

void BodyTable::RefreshListening(int index) {
    const Entry& e = _entries[index];
    bool listens = false;
    if (e.collider) {
        listens = e.collider->gameObject().HearsContacts() ||
                  (e.collider->_attached && e.collider->_attached->gameObject().HearsContacts());
    } else if (e.rigidbody) {
        listens = e.rigidbody->gameObject().HearsContacts();
        for (size_t i = 0; i < e.rigidbody->_colliders.size() && !listens; ++i)
            listens = e.rigidbody->_colliders[i]->gameObject().HearsContacts();
    }
    if (listens == (_listens[index] != 0)) return;
    _listens[index] = listens;
    if (listens) {
        ++_listening;
    } else {
        --_listening;
    }
}

void BodyTable::ListenerAdded(Component& listener) {
    for (auto& comp : listener.gameObject().Components()) {
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->_inWorld) {
            int index = c->_attached ? c->_attached->_entry : c->_entry;
            if (index >= 0) RefreshListening(index);
        } else if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->_inWorld && rb->_entry >= 0) {
            RefreshListening(rb->_entry);
        }
    }
}

void BodyTable::PushPose(Entry& e) {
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
    if (e.object->getBroadphaseHandle()) _bt.world.updateSingleAabb(e.object);
    e.version = t.Version();
}

void BodyTable::ApplyFilter(Entry& e) {
    e.layer = e.transform->gameObject().Layer();
    int group = GroupOfLayer(e.layer);
    int mask = static_cast<int>(_bt.layerRows[e.layer]);
    if (e.rigidbody) {
        btRigidBody* body = e.rigidbody->_body.get();
        if (body->getBroadphaseHandle()) _bt.world.removeRigidBody(body);
        _bt.world.addRigidBody(body, group, mask);
        if (!e.rigidbody->useGravity) body->setGravity(btVector3(0, 0, 0));
    } else {
        if (e.object->getBroadphaseHandle()) _bt.world.removeCollisionObject(e.object);
        _bt.world.addCollisionObject(e.object, group, mask);
    }
}

bool BodyTable::BuildShape(Collider& c) {
    Vector3 scale = c.transform().LossyScale();
    std::unique_ptr<btCollisionShape> shape = c.CreateShape(scale);
    if (!shape) return false;
    c._shape = std::move(shape);
    c._shapeScale = scale;
    return true;
}

void BodyTable::ConfigureStandaloneObject(Collider& c) {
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
    o->setUserIndex3(EncodeCombineModes(c.material));
}

void BodyTable::AddStandalone(Collider& c) {
    if (!c._object) c._object = std::make_unique<btCollisionObject>();
    ConfigureStandaloneObject(c);
    Entry e;
    e.object = c._object.get();
    e.transform = &c.transform();
    e.collider = &c;
    c._entry = AddEntry(e);
    RefreshListening(c._entry);
    Entry& added = _entries[c._entry];
    PushPose(added);
    ApplyFilter(added);
}

void BodyTable::RemoveStandalone(Collider& c) {
    if (c._entry < 0) return;
    _bt.world.removeCollisionObject(c._object.get());
    RemoveEntry(c._entry);
    c._entry = -1;
}

void BodyTable::AttachToBody(Collider& c, Rigidbody& rb) {
    c._attached = &rb;
    rb._colliders.push_back(&c);
    RebuildBody(rb);
}

void BodyTable::DetachFromBody(Collider& c) {
    Rigidbody* rb = c._attached;
    if (!rb) return;
    c._attached = nullptr;
    auto& v = rb->_colliders;
    v.erase(std::remove(v.begin(), v.end(), &c), v.end());
    if (rb->_inWorld) {
        RebuildBody(*rb);
    } else if (rb->_parked) {
        // The shape may be going with its collider; the body is rebuilt when it comes back.
        rb->_body->setCollisionShape(rb->_empty.get());
    }
}

void BodyTable::AddCollider(Collider& c) {
    if (c._inWorld) return;
    c._world = &_owner;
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

void BodyTable::RemoveCollider(Collider& c) {
    if (!c._inWorld) return;
    // A collider of a parked body waits with it, unless it goes for good.
    if (c._attached && c._attached->_parked && !c.gameObject().IsBeingDestroyed()) return;
    if (c._attached) {
        DetachFromBody(c);
    } else {
        RemoveStandalone(c);
    }
    c._inWorld = false;
}

void BodyTable::RefreshCollider(Collider& c) {
    if (!c._inWorld) {
        if (c.IsActiveAndEnabled() && c._world == &_owner) AddCollider(c);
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
    // A shape that can take its new data in place keeps its body, its pairs and its memory.
    if (!c._attached && c._shape && c._shapeScale == c.transform().LossyScale() &&
        c.RefitShape(*c._shape, c._shapeScale)) {
        btCollisionObject* o = c._object.get();
        if (o->getBroadphaseHandle()) _bt.world.updateSingleAabb(o);
        // Cached contact points are kept in the object's frame, where the surface no longer is; a body
        // resting on it would stay held up by them. The pairs stay, so nothing touching is reported again.
        btCollisionDispatcher& d = _bt.dispatcher;
        for (int i = 0, n = d.getNumManifolds(); i < n; ++i) {
            btPersistentManifold* m = d.getManifoldByIndexInternal(i);
            if (m->getBody0() == o || m->getBody1() == o) m->clearManifold();
        }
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
            _bt.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(),
                                                                          &_bt.dispatcher);
        PushPose(_entries[c._entry]);
    }
}

void BodyTable::AddRigidbody(Rigidbody& rb) {
    if (rb._inWorld) return;
    if (rb._parked) {
        Unpark(rb);
        return;
    }
    rb._world = &_owner;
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

void BodyTable::RemoveRigidbody(Rigidbody& rb) {
    if (rb._parked) {
        if (rb.gameObject().IsBeingDestroyed()) RemoveParked(rb);
        return;
    }
    if (!rb._inWorld) return;
    bool objectLeaving = !rb.gameObject().ActiveInHierarchy() || rb.gameObject().IsBeingDestroyed();
    if (rb.parkWhenInactive && objectLeaving && !rb.gameObject().IsBeingDestroyed()) {
        Park(rb);
        return;
    }
    _bt.world.removeRigidBody(rb._body.get());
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

void BodyTable::SetFilter(Entry& e, int group, int mask) {
    btBroadphaseProxy* proxy = e.object->getBroadphaseHandle();
    if (!proxy) return;
    proxy->m_collisionFilterGroup = group;
    proxy->m_collisionFilterMask = mask;
}

// Parked: at rest, out of the simulation (Bullet steps nothing of it), in no group so no pair or query
// takes it, and its box far from everything, one place per entry. Its pairs are not cleaned up here:
// the broadphase drops pairs whose boxes part as it goes, a few each step.
void BodyTable::Park(Rigidbody& rb) {
    Entry& e = _entries[rb._entry];
    btRigidBody* body = rb._body.get();
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->clearForces();
    body->forceActivationState(DISABLE_SIMULATION);
    SetFilter(e, 0, 0);
    if (btBroadphaseProxy* proxy = body->getBroadphaseHandle()) {
        const btVector3 at(1.0e5f + 4.0f * static_cast<float>(rb._entry), 1.0e5f, 0.0f);
        _bt.broadphase.setAabb(proxy, at - btVector3(1, 1, 1), at + btVector3(1, 1, 1), &_bt.dispatcher);
    }
    e.writeBack = false;
    e.parked = true;
    rb._inWorld = false;
    rb._parked = true;
}

void BodyTable::Unpark(Rigidbody& rb) {
    Entry& e = _entries[rb._entry];
    btRigidBody* body = rb._body.get();
    rb._parked = false;
    rb._inWorld = true;
    e.parked = false;
    // A new life: contact tracking sees its pairs as new.
    body->setUserIndex2(static_cast<int>(_nextSerial++));
    if (_nextSerial == 0) _nextSerial = 1;
    body->forceActivationState(ACTIVE_TAG);
    RebuildBody(rb);
    body->setLinearVelocity(ToBt(rb._pendingVelocity));
    body->setAngularVelocity(ToBt(rb._pendingAngularVelocity));
    body->clearForces();
    e.writeBack = !rb.isKinematic;
    e.layer = e.transform->gameObject().Layer();
    SetFilter(e, GroupOfLayer(e.layer), static_cast<int>(_bt.layerRows[e.layer]));
    // Its box comes back from the parking place: the broadphase finds its pairs as for a moved body.
    PushPose(e);
    if (!rb.useGravity) body->setGravity(btVector3(0, 0, 0));
}

void BodyTable::RemoveParked(Rigidbody& rb) {
    _bt.world.removeRigidBody(rb._body.get());
    RemoveEntry(rb._entry);
    rb._entry = -1;
    rb._parked = false;
    for (Collider* c : rb._colliders) {
        c->_attached = nullptr;
        c->_inWorld = false;
    }
    rb._colliders.clear();
}

void BodyTable::RebuildBody(Rigidbody& rb) {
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
    if (rb._entry >= 0) RefreshListening(rb._entry);
    bool shapeChanged = body->getCollisionShape() != shape;
    body->setCollisionShape(shape);
    rb.ApplySettings();
    if (shapeChanged && body->getBroadphaseHandle()) {
        _bt.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(body->getBroadphaseHandle(),
                                                                      &_bt.dispatcher);
        _bt.world.updateSingleAabb(body);
    }
}

void BodyTable::ReaddRigidbody(Rigidbody& rb) {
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

// --- Each step ------------------------------------------------------------------------------

void BodyTable::SyncTransforms() {
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        if (e.parked) continue;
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

void BodyTable::WritePosesBack() {
    // The simulation owns the pose of awake dynamic bodies.
    for (Entry& e : _entries) {
        if (!e.writeBack || !e.object->isActive()) continue;
        const btTransform& pose = e.object->getWorldTransform();
        e.transform->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        e.version = e.transform->Version();
    }
}

void BodyTable::RecordStepStarts() {
    for (Entry& e : _entries) {
        e.sweeps = e.writeBack && e.object->isActive() &&
                   e.rigidbody->collisionDetectionMode == CollisionDetectionMode::Continuous;
        if (e.sweeps) e.stepStart = FromBt(e.object->getWorldTransform().getOrigin());
    }
}

bool BodyTable::SweptLastStep(const btCollisionObject* object, Vector3& from) const {
    int index = object->getUserIndex();
    if (index < 0 || index >= static_cast<int>(_entries.size())) return false;
    const Entry& e = _entries[index];
    if (!e.sweeps) return false;
    btVector3 moved = object->getWorldTransform().getOrigin() - ToBt(e.stepStart);
    if (moved.length2() <= object->getCcdSquareMotionThreshold()) return false;
    from = e.stepStart;
    return true;
}

void BodyTable::ReapplyFilters() {
    // A parked body takes the matrix as it is when it comes back.
    for (Entry& e : _entries)
        if (!e.parked) ApplyFilter(e);
}

void BodyTable::KeepGravityOff() {
    // Bullet just handed every body the new value.
    for (Entry& e : _entries)
        if (e.rigidbody && !e.rigidbody->useGravity) e.rigidbody->_body->setGravity(btVector3(0, 0, 0));
}

// --- Lookups --------------------------------------------------------------------------------

Collider* BodyTable::ColliderOf(const btCollisionObject* object, int childIndex) const {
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

Rigidbody* BodyTable::RigidbodyOf(const btCollisionObject* object) const {
    int index = object->getUserIndex();
    if (index < 0 || index >= static_cast<int>(_entries.size())) return nullptr;
    const Entry& e = _entries[index];
    return e.rigidbody ? e.rigidbody : (e.collider ? e.collider->_attached : nullptr);
}

}  // namespace engine
