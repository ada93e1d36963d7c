#pragma once
// Contact tracking of a physics world. After each step it finds every pair of colliders that started
// touching during the step and reports it once: OnCollisionEnter (solid pairs) or OnTriggerEnter (a
// trigger in the pair) on the active, enabled components of both objects (and of the rigid body's
// object when a collider sits below it). A pair that separates and touches again is new.
//
// A body with continuous detection that moves far in a step has its path swept against the triggers
// it came near, so a fast ball crossing a thin trigger between two steps still enters it once.
//
// Only pairs with a body that hears contacts (a component overriding either hook, see BodyTable) are
// followed, and the pass is skipped while no body does; so a listener added to an object that is
// already touching something hears that pair as new at the next step.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/internal/PairSet.h"

class btPersistentManifold;

namespace engine {

class BodyTable;
struct BulletWorld;
class Component;

class ContactTracker {
public:
    ContactTracker(BulletWorld& bt, const BodyTable& bodies);

    /// Finds the pairs that started touching in the step just taken and calls their handlers.
    void ReportNewContacts();
    /// True while handlers are being called.
    bool Delivering() const { return _delivering; }
    /// Makes room for `pairs` manifolds and `enters` new contacts in one step, so steps up to that size
    /// allocate nothing.
    void Reserve(size_t pairs, size_t enters);
    /// Pairs of colliders touching after the last step.
    size_t TouchingPairCount() const { return _touching.Count(); }

private:
    struct PendingEnter {
        Ref<Collider> a, b;
        Ref<Rigidbody> rigidbodyA, rigidbodyB;
        uint32_t firstContact = 0, contactCount = 0;
        bool trigger = false;
    };

    void FindNewContacts();
    /// A manifold without touching points: a trigger pair whose body swept through the trigger during
    /// the step is taken as touching (and new, unless it touched after the step before).
    void SweptTriggerCrossing(const btPersistentManifold* m);
    void DeliverContacts();

    BulletWorld& _bt;
    const BodyTable& _bodies;
    PairSet _touching;  // after the last step
    PairSet _building;  // this step
    std::vector<PendingEnter> _pending;
    std::vector<ContactPoint> _pendingContacts;
    Collision _collision;  // reused for every notification
    std::vector<Ref<Component>> _receivers;
    bool _delivering = false;
};

}  // namespace engine
