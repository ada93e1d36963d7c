/*
 * Carries a body's authored settings and motion calls over to its Bullet body. The public fields
 * are the source: ApplySettings derives the Bullet state from them, and setters such as SetMass
 * store a field, then call it if the body is in the world. Velocity is read from Bullet while the
 * body is in the world and from the pending values otherwise. Forces and impulses need a dynamic
 * body in the world and are dropped without one. PhysicsWorld does the adding and removing, asked
 * for by the enable, disable and destroy hooks.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletConvert.h"
#include "engine/physics/internal/MaterialCombine.h"

namespace engine {

namespace {
// Bullet takes mass 0 as immovable, so a dynamic body authored with 0 or less gets this instead.
constexpr float kMinMass = 0.0001f;
}

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    // The world is looked up once and kept; after a failure each later enable tries again.
    if (!_world) {
        _world = engine().GetSystem<PhysicsWorld>();
        if (!_world)
            Log::Error("Rigidbody on '" + gameObject().Path() +
                       "': the engine has no PhysicsWorld (add one with AddSystem<PhysicsWorld>())");
    }
    if (_world) _world->AddRigidbody(*this);
}

void Rigidbody::OnDisable() {
    if (_world) _world->RemoveRigidbody(*this);
    // A body that comes back (a pooled ball) starts at rest.
    _pendingVelocity = Vector3(0.0f);
    _pendingAngularVelocity = Vector3(0.0f);
}

void Rigidbody::OnDestroy() {
    // The body leaves the world before it is freed, as Bullet holds plain pointers; it is also
    // freed before the shapes, for the same reason.
    if (_world) _world->RemoveRigidbody(*this);
    _body.reset();
    _compound.reset();
    _empty.reset();
}

void Rigidbody::ApplySettings() {
    btRigidBody* b = _body.get();
    if (!b) return;
    int flags = b->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    if (isKinematic) {
        b->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b->setMassProps(0, inertia);
        // A kinematic body is moved through its transform, so it must not fall asleep and miss a
        // move.
        b->forceActivationState(DISABLE_DEACTIVATION);
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        b->setCollisionFlags(flags);
        float m = std::max(mass, kMinMass);
        b->getCollisionShape()->calculateLocalInertia(m, inertia);
        b->setMassProps(m, inertia);
        // Bullet's activate() cannot leave DISABLE_DEACTIVATION, so a body that was kinematic
        // needs the forced change first or it would never sleep.
        if (b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
        b->activate(true);
    }
    b->updateInertiaTensor();
    b->setDamping(std::clamp(drag, 0.0f, 1.0f), std::clamp(angularDrag, 0.0f, 1.0f));
    b->setSleepingThresholds(0.05f, 0.05f);
    // A factor of 0 cancels motion on its axis and 1 leaves it: FreezePositionZ alone gives a
    // linear factor of (1, 1, 0).
    auto freeze = [&](RigidbodyConstraints f) { return HasFlag(constraints, f) ? 0.0f : 1.0f; };
    b->setLinearFactor(btVector3(freeze(RigidbodyConstraints::FreezePositionX),
                                 freeze(RigidbodyConstraints::FreezePositionY),
                                 freeze(RigidbodyConstraints::FreezePositionZ)));
    b->setAngularFactor(btVector3(freeze(RigidbodyConstraints::FreezeRotationX),
                                  freeze(RigidbodyConstraints::FreezeRotationY),
                                  freeze(RigidbodyConstraints::FreezeRotationZ)));
    if (useGravity) {
        b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        if (_world) b->setGravity(ToBt(_world->Gravity()));
    } else {
        // Zero gravity alone would not last: without this flag Bullet gives the body the world's
        // gravity again when it is added or the world's gravity changes.
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, 0, 0));
    }
    // With a bounding radius of 0.5, sweeping starts above 0.25 units per step (15 units per
    // second at 60 steps) and uses a sphere of radius 0.4. The threshold of 0 in the other branch
    // turns sweeping off.
    if (collisionDetectionMode == CollisionDetectionMode::Continuous) {
        btVector3 center;
        btScalar radius = 0;
        b->getCollisionShape()->getBoundingSphere(center, radius);
        // Sweep once the body moves more than half its size in a step.
        b->setCcdMotionThreshold(radius * 0.5f);
        b->setCcdSweptSphereRadius(radius * 0.8f);
    } else {
        b->setCcdMotionThreshold(0);
        b->setCcdSweptSphereRadius(0);
    }
    // The body's own surface is that of its first collider.
    if (!_colliders.empty()) {
        const PhysicsMaterial& m = _colliders.front()->material;
        b->setFriction(m.friction);
        b->setRestitution(m.bounciness);
        // Bullet has no field for combine modes, so they ride along packed in a user index.
        b->setUserIndex3(EncodeCombineModes(m));
    }
}

Vector3 Rigidbody::Velocity() const {
    return _inWorld ? FromBt(_body->getLinearVelocity()) : _pendingVelocity;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    _pendingVelocity = v;
    if (_inWorld && !isKinematic) {
        _body->setLinearVelocity(ToBt(v));
        // Bullet does not move a sleeping body, so the new velocity needs the wake-up to take
        // effect.
        _body->activate(true);
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    return _inWorld ? FromBt(_body->getAngularVelocity()) : _pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    _pendingAngularVelocity = w;
    if (_inWorld && !isKinematic) {
        _body->setAngularVelocity(ToBt(w));
        _body->activate(true);
    }
}

// Bullet sorts a body by kind when it is added, so a change of kind goes through the world again
// instead of only through ApplySettings. An unchanged value returns early and spares that work.
void Rigidbody::SetIsKinematic(bool kinematic) {
    if (isKinematic == kinematic) return;
    isKinematic = kinematic;
    if (_world && _inWorld) _world->ReaddRigidbody(*this);
}

void Rigidbody::SetMass(float kilograms) {
    // ApplySettings also wakes a dynamic body, so changing a setting ends its sleep.
    mass = kilograms;
    if (_inWorld) ApplySettings();
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity = on;
    if (_inWorld) ApplySettings();
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints = c;
    if (_inWorld) ApplySettings();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    collisionDetectionMode = mode;
    if (_inWorld) ApplySettings();
}

void Rigidbody::SetDrag(float perSecond) {
    drag = perSecond;
    if (_inWorld) ApplySettings();
}

// Bullet gathers forces until the next step and clears them after it, so a lasting push must be
// repeated each step.
void Rigidbody::AddForce(const Vector3& force) {
    if (!_inWorld || isKinematic) return;
    _body->applyCentralForce(ToBt(force));
    _body->activate(true);
}

void Rigidbody::AddImpulse(const Vector3& impulse) {
    if (!_inWorld || isKinematic) return;
    _body->applyCentralImpulse(ToBt(impulse));
    _body->activate(true);
    // An impulse changes velocity at once: 3 on a mass of 2 adds 1.5 along an unfrozen axis.
    // Reading the result back keeps the pending copy in line.
    _pendingVelocity = FromBt(_body->getLinearVelocity());
}

void Rigidbody::WakeUp() {
    if (_inWorld) _body->activate(true);
}

// A body outside the world counts as awake, and so does a kinematic one, whose deactivation is
// disabled.
bool Rigidbody::IsSleeping() const {
    return _inWorld && !_body->isActive();
}

const EnumTable<CollisionDetectionMode>& NameTable(CollisionDetectionMode) {
    using E = CollisionDetectionMode;
    static constexpr EnumEntry<E> names[] = {{E::Discrete, "Discrete"}, {E::Continuous, "Continuous"}};
    static constexpr EnumTable<E> table("CollisionDetectionMode", names);
    return table;
}

const EnumTable<RigidbodyConstraints>& NameTable(RigidbodyConstraints) {
    using E = RigidbodyConstraints;
    static constexpr EnumEntry<E> names[] = {
        {E::None, "None"},
        {E::FreezeAll, "FreezeAll"},
        {E::FreezePosition, "FreezePosition"},
        {E::FreezeRotation, "FreezeRotation"},
        {E::FreezePositionX, "FreezePositionX"},
        {E::FreezePositionY, "FreezePositionY"},
        {E::FreezePositionZ, "FreezePositionZ"},
        {E::FreezeRotationX, "FreezeRotationX"},
        {E::FreezeRotationY, "FreezeRotationY"},
        {E::FreezeRotationZ, "FreezeRotationZ"},
    };
    // Flags style, because constraints combine as bits, for example FreezePositionZ with
    // FreezeRotation.
    static constexpr EnumTable<E> table("RigidbodyConstraints", names, EnumStyle::Flags);
    return table;
}

void Rigidbody::Register(TypeRegistry& r) {
    r.RegisterComponent<Rigidbody>("Rigidbody",
                                   "Makes its object move under physics: gravity, collisions and forces, "
                                   "kept on the play plane by its constraints.")
        .BS_FIELD(mass, "How heavy the body is; heavier bodies push lighter ones aside.", "kg")
        .BS_FIELD(drag, "Share of its speed the body loses each second.", "0..1")
        .BS_FIELD(angularDrag, "Share of its spin the body loses each second.", "0..1")
        .BS_FIELD(useGravity, "Fall under the world's gravity.")
        .BS_FIELD(isKinematic,
                  "Move only where the transform is set, pushing dynamic bodies without being pushed.")
        .BS_FIELD(constraints,
                  "Axes the body may not move along or turn about (balls keep to the plane z = 0).")
        .BS_FIELD(collisionDetectionMode,
                  "Continuous sweeps fast bodies between steps so they do not pass through thin walls.")
        .BS_FIELD(parkWhenInactive,
                  "While the object is inactive the body waits in the world at rest, touching nothing, "
                  "instead of leaving it: for pooled objects that come and go often, such as balls.")
        .BS_METHOD(WakeUp);
}

}  // namespace engine
