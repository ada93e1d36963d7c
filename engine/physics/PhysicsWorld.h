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
//
// The work is done by the parts it owns, kept out of this header: the body table (bodies entering,
// changing and leaving, poses in and out), contact tracking (the enter reports) and the queries;
// material combining says how two surfaces meet.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Component;
class Engine;
class Rigidbody;

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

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
    /// Starts tracking the contacts of the bodies the new listener hears.
    void OnContactListenerAdded(Component& c) override;

    /// Bodies in the world (standalone colliders and rigid bodies).
    size_t BodyCount() const;
    /// Pairs of colliders touching after the last step.
    size_t TouchingPairCount() const;
    /// What a debug line shows.
    enum class DebugLine { Collider, Trigger, Contact };
    /// Calls `line(from, to, kind)` in world units for the wireframe of every collider in the world
    /// and, at every contact point of the last step, a stroke of 0.25 units along its normal (debug
    /// overlays; nothing is kept between calls).
    void DrawDebugLines(const std::function<void(const Vector3&, const Vector3&, DebugLine)>& line);

    /// Bullet's pools of contact manifolds and pair algorithms: what they hold without growing, and the
    /// most taken at once so far.
    struct PairPools {
        int manifoldCapacity = 0, algorithmCapacity = 0;
        int peakManifolds = 0, peakAlgorithms = 0;
    };
    PairPools PairPoolUse() const;
    /// Sizes Bullet's pools now for `bodies` moving bodies crowded together, so a scene bounded to that
    /// many never grows them while it plays.
    void ReserveForBodies(int bodies);
    /// Bodies and contact points the solver's arrays hold without growing (after ReserveForBodies).
    int SolverContactCapacity() const;
    /// Real seconds spent inside Bullet's own step since the world was made (benchmarks tell the
    /// simulation apart from the rest of a frame with it).
    double SimulationSeconds() const { return _simulationSeconds; }

private:
    friend class Collider;
    friend class Rigidbody;

    // The Bullet world and the parts working on it, in one block owned here.
    struct Parts;

    // Called by colliders and bodies as they enter, change and leave the world.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void RefreshCollider(Collider& c);
    void AddRigidbody(Rigidbody& rb);
    void RemoveRigidbody(Rigidbody& rb);
    void ReaddRigidbody(Rigidbody& rb);

    double _simulationSeconds = 0.0;
    Vector3 _gravity{0.0f, -9.81f, 0.0f};
    std::unique_ptr<Parts> _parts;
};

}  // namespace engine
