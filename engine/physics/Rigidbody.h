#pragma once
// A body moved by the physics world: gravity, velocity, collisions. Its colliders are the non-trigger
// colliders on its object and below it (down to the next Rigidbody). Each fixed step the world pushes
// transforms moved from code into the body and writes the simulated pose back into the transform.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumTable.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;
class TypeRegistry;

/// Axes a body may not move along or turn about (bit flags).
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = 7,
    FreezeRotation = 7 << 3,
    FreezeAll = 63,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}
/// The flag names content writes, as a list (["FreezePositionZ", "FreezeRotation"]).
const EnumTable<RigidbodyConstraints>& NameTable(RigidbodyConstraints);

/// Discrete tests overlaps once per step; continuous also sweeps fast bodies against static and
/// kinematic colliders so they cannot tunnel through them (two moving bodies are not swept).
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1 };

/// The names content and messages use for the values.
const EnumTable<CollisionDetectionMode>& NameTable(CollisionDetectionMode);

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Authored fields, read when the body enters the world; change them at run time with the setters.
    /// Mass in kilograms (at least 0.0001).
    float mass = 1.0f;
    /// Share of linear velocity lost per second, 0..1.
    float drag = 0.0f;
    /// Share of angular velocity lost per second, 0..1.
    float angularDrag = 0.05f;
    bool useGravity = true;
    /// A kinematic body is moved only by its transform and pushes dynamic bodies without being pushed.
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    /// While its object is inactive the body stays in the world, at rest and touching nothing, instead
    /// of leaving it: a pooled object that comes back and goes again often (a ball) costs no removal and
    /// adding each time. Read when the object is deactivated.
    bool parkWhenInactive = false;

    /// Linear velocity in world units per second.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    /// Angular velocity in radians per second about the world axes.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& w);

    bool IsKinematic() const { return isKinematic; }
    void SetIsKinematic(bool kinematic);
    void SetMass(float kilograms);
    void SetUseGravity(bool on);
    void SetConstraints(RigidbodyConstraints c);
    void SetCollisionDetectionMode(CollisionDetectionMode mode);
    void SetDrag(float perSecond);

    /// Adds a force in newtons for the next step (dynamic bodies only).
    void AddForce(const Vector3& force);
    /// Changes the velocity at once by impulse / mass (dynamic bodies only).
    void AddImpulse(const Vector3& impulse);
    /// Keeps the body awake (after the world let it sleep).
    void WakeUp();
    bool IsSleeping() const;
    /// True while the body takes part in the physics world.
    bool InWorld() const { return _inWorld; }
    /// True while the body waits in the world with its object inactive (see parkWhenInactive).
    bool IsParked() const { return _parked; }
    /// The colliders moving with this body, in the order they joined.
    const std::vector<Collider*>& Colliders() const { return _colliders; }

    static void Register(TypeRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class BodyTable;
    friend class Collider;

    void ApplySettings();

    PhysicsWorld* _world = nullptr;
    std::unique_ptr<btRigidBody> _body;
    std::unique_ptr<btCompoundShape> _compound;
    std::unique_ptr<btCollisionShape> _empty;  // stands in while the body has no collider
    std::vector<Collider*> _colliders;
    Vector3 _pendingVelocity{0.0f};
    Vector3 _pendingAngularVelocity{0.0f};
    int _entry = -1;
    bool _inWorld = false;
    bool _parked = false;  // in Bullet's world, out of the game's (_inWorld false)
    bool _shapeDirty = true;
};

}  // namespace engine
