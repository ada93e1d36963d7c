#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/content/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger == trigger) return;
    isTrigger = trigger;
    if (_world && _inWorld) _world->RefreshCollider(*this);
}

void Collider::Refresh() {
    if (!_world) _world = PhysicsWorld::Of(engine(), "Collider::Refresh");
    if (_world) _world->RefreshCollider(*this);
}

void Collider::ReleaseShape() {
    if (_world && _inWorld) _world->RemoveCollider(*this);
    _object.reset();
    _shape.reset();
}

void Collider::OnEnable() {
    if (!_world) _world = PhysicsWorld::Of(engine(), ("Collider on '" + gameObject().Path() + "'").c_str());
    if (_world) _world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (_world) _world->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    ReleaseShape();
}

void Collider::Register(TypeRegistry& r) {
    r.RegisterComponent<Collider>("Collider")
        .BS_FIELD(isTrigger)
        .BS_FIELD(center)
        .BS_FIELD(material)
        .BS_METHOD(Refresh);
}

}  // namespace engine
