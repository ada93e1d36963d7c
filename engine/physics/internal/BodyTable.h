#pragma once
// The bodies of a physics world: one entry per Bullet object in it (a standalone collider, or a rigid
// body with the colliders that move with it), and how colliders and bodies enter, change and leave.
//
// Each Bullet object in the table carries its entry's index in its user index (-1 once out), a serial
// unique within the world in user index 2 (contact tracking keys pairs by it; never 0) and its
// material's combine modes in user index 3.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

class btCollisionObject;

namespace engine {

struct BulletWorld;
class Collider;
class Component;
class PhysicsWorld;
class Rigidbody;
class Transform;

class BodyTable {
public:
    BodyTable(PhysicsWorld& owner, BulletWorld& bt);
    /// Takes out whatever is still in the world, so Bullet never holds an object that dies with its
    /// component.
    ~BodyTable();
    BodyTable(const BodyTable&) = delete;
    BodyTable& operator=(const BodyTable&) = delete;

    // Colliders and bodies entering, changing and leaving the world.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    /// Rebuilds the collider's shape and moves it to the body it now belongs to.
    void RefreshCollider(Collider& c);
    void AddRigidbody(Rigidbody& rb);
    void RemoveRigidbody(Rigidbody& rb);
    /// Applies a change between kinematic and dynamic; the body starts at rest.
    void ReaddRigidbody(Rigidbody& rb);

    /// Pushes transforms moved, rescaled or put on another layer since the last call into the bodies.
    void SyncTransforms();
    /// Writes the simulated poses of awake dynamic bodies back to their transforms.
    void WritePosesBack();
    /// Remembers where each awake body with continuous detection starts the step about to be taken.
    void RecordStepStarts();
    /// True when `object` is a body with continuous detection that moved farther than its sweep
    /// threshold in the last step; `from` is where its centre started.
    bool SweptLastStep(const btCollisionObject* object, Vector3& from) const;
    /// Puts every body into the broadphase again, filtered by the current layer matrix.
    void ReapplyFilters();
    /// Takes the world's gravity off the bodies that do not use gravity again (after it changed).
    void KeepGravityOff();

    /// A component that hears contacts joined an object: the bodies of its colliders and rigid body
    /// start being tracked.
    void ListenerAdded(Component& c);
    /// True if contacts of the entry at `index` (a Bullet object's user index) reach a component that
    /// hears them, on a collider's object or the rigid body's. A body whose listeners leave is still
    /// tracked until it is rebuilt.
    bool Listens(int index) const {
        return index >= 0 && static_cast<size_t>(index) < _listens.size() && _listens[index];
    }
    /// Bodies whose contacts are tracked.
    size_t ListeningCount() const { return _listening; }

    /// The collider behind a Bullet object; `childIndex` picks the child of a compound body (-1: the
    /// first collider). nullptr when the object is not in the table.
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    /// The rigid body a Bullet object moves with, or nullptr.
    Rigidbody* RigidbodyOf(const btCollisionObject* object) const;
    size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        btCollisionObject* object = nullptr;
        Transform* transform = nullptr;
        Collider* collider = nullptr;    // a standalone collider
        Rigidbody* rigidbody = nullptr;  // a rigid body with its colliders
        uint64_t version = 0;            // transform version last pushed or written back
        int layer = 0;
        bool writeBack = false;  // dynamic: the simulation owns the pose
        bool parked = false;     // a rigid body waiting in the world for its object to come back
        bool sweeps = false;     // continuous detection, awake at the last step's start
        Vector3 stepStart{0.0f};
    };

    void Park(Rigidbody& rb);
    void Unpark(Rigidbody& rb);
    void RemoveParked(Rigidbody& rb);
    void SetFilter(Entry& e, int group, int mask);
    void AddStandalone(Collider& c);
    void RemoveStandalone(Collider& c);
    void AttachToBody(Collider& c, Rigidbody& rb);
    void DetachFromBody(Collider& c);
    void RebuildBody(Rigidbody& rb);
    int AddEntry(const Entry& e);
    void RemoveEntry(int index);
    void PushPose(Entry& e);
    void RefreshListening(int index);
    void ApplyFilter(Entry& e);
    void ConfigureStandaloneObject(Collider& c);
    bool BuildShape(Collider& c);

    PhysicsWorld& _owner;
    BulletWorld& _bt;
    std::vector<Entry> _entries;
    std::vector<uint8_t> _listens;  // by entry: 1 while its contacts are tracked (contact tracking
                                    // reads it for every manifold, so it sits apart from the entries)
    size_t _listening = 0;
    uint32_t _nextSerial = 1;
};

}  // namespace engine
