/*
 * Ties a collider component's life cycle to the physics world. Enabling looks up the world, caches
 * it and adds the collider; disabling removes it but keeps shape and body for the next enable;
 * destroying frees both.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// The world is not made on demand: an engine without physics has none, and a collider there is a
// content or set-up mistake.
PhysicsWorld* FindWorld(Engine& engine, const std::string& who) {
    PhysicsWorld* world = engine.GetSystem<PhysicsWorld>();
    if (!world) Log::Error(who + ": the engine has no PhysicsWorld (add one with AddSystem<PhysicsWorld>())");
    return world;
}

}  // namespace

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::SetIsTrigger(bool trigger) {
    // An unchanged value returns early and spares a refresh. Outside the world just the field
    // changes.
    if (isTrigger == trigger) return;
    isTrigger = trigger;
    if (_world && _inWorld) _world->RefreshCollider(*this);
}

void Collider::Refresh() {
    if (!_world) _world = FindWorld(engine(), "Collider::Refresh");
    if (_world) _world->RefreshCollider(*this);
}

// Order matters: the collider leaves the world before its body is freed, and the body goes before
// the shape because a Bullet body holds a plain pointer to its shape.
void Collider::ReleaseShape() {
    if (_world && _inWorld) _world->RemoveCollider(*this);
    _object.reset();
    _shape.reset();
}

void Collider::OnEnable() {
    // A failed lookup leaves _world null, so it is tried and logged again at the next enable.
    if (!_world) _world = FindWorld(engine(), "Collider on '" + gameObject().Path() + "'");
    if (_world) _world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (_world) _world->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    ReleaseShape();
}

void Collider::Register(TypeRegistry& r) {
    r.RegisterComponent<Collider>(
         "Collider", "A shape physics collides with, on the object's rigid body or as a static obstacle.")
        .BS_FIELD(isTrigger,
                  "Report overlaps without pushing back (gates, goals and shredders count balls with it).")
        .BS_FIELD(center, "Offset of the shape from the object's origin.", "units")
        .BS_FIELD(material, "Friction and bounciness of the surface.")
        .BS_METHOD(Refresh);
}

}  // namespace engine
