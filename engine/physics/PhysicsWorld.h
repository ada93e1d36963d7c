#pragma once
// The physics world of one engine, on Bullet. Add it with engine.AddSystem<PhysicsWorld>() before making
// colliders; it steps once per engine fixed step.
//
// Each step: transforms moved from code (Transform::Version) are pushed into their bodies, Bullet steps
// by the fixed delta, dynamic bodies' poses are written back to their transforms, then every pair of
// colliders that started touching during the step is reported once: OnCollisionEnter (solid pairs) or
// OnTriggerEnter (a trigger in the pair) on the active, enabled components of both objects (and of the
// rigid body's object when a collider sits below it). A pair that separates and touches again is new.
//
// Layers: an object's layer (0..31) is its collision group; the layer collision matrix says which layer
// pairs collide (all by default). Queries take a layer mask and see the transforms as they are now.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/RaycastHit.h"

class btCollisionObject;
class btSphereShape;

namespace engine {

class Collider;
class Component;
class Engine;
class Rigidbody;
class Transform;

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The engine's physics world, or nullptr (with an error naming `who`) when none was added.
    static PhysicsWorld* Of(Engine& engine, const char* who = nullptr);

    /// Gravity in world units per second squared; (0, -9.81, 0) by default.
    Vector3 Gravity() const { return _gravity; }
    void SetGravity(const Vector3& g);

    /// Makes layers a and b (0..31) pass through each other, or collide again.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// True if layers a and b do not collide.
    bool GetIgnoreLayerCollision(int a, int b) const;

    // Queries. `hitTriggers` false skips trigger colliders. Directions need not be normalised.
    /// The nearest collider along the ray within maxDistance; false when none.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = 1e6f,
                 LayerMask mask = LayerMask::All(), bool hitTriggers = true);
    /// Every collider along the ray within maxDistance, nearest first, into `hits` (cleared first).
    /// Returns the number of hits.
    int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                   float maxDistance = 1e6f, LayerMask mask = LayerMask::All(), bool hitTriggers = true);
    /// Sweeps a sphere of `radius` from origin along direction; the nearest collider it meets within
    /// maxDistance. Colliders already overlapping the sphere at the origin are not reported.
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                    float maxDistance = 1e6f, LayerMask mask = LayerMask::All(), bool hitTriggers = true);
    /// Every collider touching or inside the sphere, into `results` (cleared first). Returns the count.
    int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                      LayerMask mask = LayerMask::All(), bool hitTriggers = true);

    /// Pushes transform and shape changes made since the last step into the bodies now (queries and
    /// steps do this themselves).
    void SyncTransforms();
    /// Steps the world by dt seconds and reports new contacts (the engine calls it each fixed step).
    void OnFixedStep(float dt) override;

    /// Bodies in the world (standalone colliders and rigid bodies).
    size_t BodyCount() const { return _entries.size(); }
    /// Pairs of colliders touching after the last step.
    size_t TouchingPairCount() const { return _touching.count; }

private:
    friend class Collider;
    friend class Rigidbody;
    struct Bullet;
    struct Entry {
        btCollisionObject* object = nullptr;
        Transform* transform = nullptr;
        Collider* collider = nullptr;    // a standalone collider
        Rigidbody* rigidbody = nullptr;  // a rigid body with its colliders
        uint64_t version = 0;            // transform version last pushed or written back
        int layer = 0;
        bool writeBack = false;  // dynamic: the simulation owns the pose
    };
    struct PendingEnter {
        Ref<Collider> a, b;
        Ref<Rigidbody> rigidbodyA, rigidbodyB;
        uint32_t firstContact = 0, contactCount = 0;
        bool trigger = false;
    };

    // Called by colliders and bodies as they enter and leave the world.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddRigidbody(Rigidbody& rb);
    void RemoveRigidbody(Rigidbody& rb);
    void RefreshCollider(Collider& c);
    void RebuildBody(Rigidbody& rb);
    void ReaddRigidbody(Rigidbody& rb);

    void AddStandalone(Collider& c);
    void RemoveStandalone(Collider& c);
    void AttachToBody(Collider& c, Rigidbody& rb);
    void DetachFromBody(Collider& c);
    int AddEntry(const Entry& e);
    void RemoveEntry(int index);
    void PushPose(Entry& e);
    void ApplyFilter(Entry& e);
    void ConfigureStandaloneObject(Collider& c);
    bool BuildShape(Collider& c);
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    Rigidbody* RigidbodyOf(const btCollisionObject* object) const;
    void FillHit(RaycastHit& out, const btCollisionObject* object, const Vector3& point,
                 const Vector3& normal, float distance) const;
    void FindNewContacts();
    void DeliverContacts();

    std::unique_ptr<Bullet> _bt;
    Vector3 _gravity{0.0f, -9.81f, 0.0f};
    uint32_t _layerRows[32];
    std::vector<Entry> _entries;
    uint32_t _nextSerial = 1;

    // A set of touching pairs, each as (smaller serial << 32 | larger serial); open addressing, rebuilt
    // every step, keeping its memory.
    struct PairSet {
        std::vector<uint64_t> slots;  // 0 = empty (serials start at 1)
        size_t count = 0;
        void Reset(size_t expected);
        bool Insert(uint64_t key);  // false if already there
        bool Contains(uint64_t key) const;
    };
    PairSet _touching;  // after the last step
    PairSet _building;  // this step
    std::vector<PendingEnter> _pending;
    std::vector<ContactPoint> _pendingContacts;
    Collision _collision;  // reused for every notification
    std::vector<Ref<Component>> _receivers;
    bool _delivering = false;
};

}  // namespace engine
