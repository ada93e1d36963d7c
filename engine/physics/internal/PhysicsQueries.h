#pragma once
// The queries of a physics world (rays, sphere casts, sphere overlaps) against its bodies as they are
// now: each first pushes the transform changes made since the last step into the bodies. A query takes
// a layer mask (the layers it sees) and whether it sees triggers.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

class btCollisionObject;
class btSphereShape;

namespace engine {

class BodyTable;
struct BulletWorld;
class Collider;

class PhysicsQueries {
public:
    PhysicsQueries(BulletWorld& bt, BodyTable& bodies);
    ~PhysicsQueries();
    PhysicsQueries(const PhysicsQueries&) = delete;
    PhysicsQueries& operator=(const PhysicsQueries&) = delete;

    // The same contracts as PhysicsWorld's queries of the same names.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                 LayerMask mask, bool hitTriggers);
    int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                   float maxDistance, LayerMask mask, bool hitTriggers);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                    float maxDistance, LayerMask mask, bool hitTriggers);
    int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results, LayerMask mask,
                      bool hitTriggers);

private:
    void FillHit(RaycastHit& out, const btCollisionObject* object, const Vector3& point,
                 const Vector3& normal, float distance) const;

    BulletWorld& _bt;
    BodyTable& _bodies;
    std::unique_ptr<btSphereShape> _sphere;     // resized for each sphere query
    std::unique_ptr<btCollisionObject> _probe;  // carries the sphere for overlap tests
    std::vector<std::pair<const btCollisionObject*, int>> _overlapFound;  // (object, child) pairs
};

}  // namespace engine
