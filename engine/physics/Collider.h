#pragma once
// Base of the collider components. A collider joins the Rigidbody on its object or nearest above it and
// moves with that body; a collider without one (and every trigger) is a body of its own that follows
// its transform. Triggers report overlaps (OnTriggerEnter) and never push anything.
#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsMaterial.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;
class TypeRegistry;

class Collider : public Component {
public:
    ~Collider() override;

    // Authored fields; changes made after the collider is enabled take effect at Refresh().
    /// A trigger reports overlaps and has no contact response.
    bool isTrigger = false;
    /// Offset of the shape from the object's origin, in local units.
    Vector3 center{0.0f};
    PhysicsMaterial material;

    bool IsTrigger() const { return isTrigger; }
    /// Switches between trigger and solid; takes effect at once.
    void SetIsTrigger(bool trigger);
    /// Rebuilds the shape from the current fields (size, centre, material, mesh) at once.
    void Refresh();
    /// The rigid body this collider moves with, or nullptr.
    Rigidbody* AttachedRigidbody() const { return _attached; }
    /// True while the collider takes part in the physics world.
    bool InWorld() const { return _inWorld; }

    static void Register(TypeRegistry& registry);

protected:
    Collider();
    /// The shape in the object's local frame (without `center`), sized for a world scale of `scale`.
    /// nullptr when the fields cannot make a shape (the reason is logged).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) = 0;
    /// True when the shape built last no longer matches its source data (a mesh that changed).
    virtual bool ShapeOutOfDate() const { return false; }
    /// Brings `shape`, which CreateShape built for `scale`, up to date with the source data in place
    /// when that needs no new shape (a mesh whose triangles only moved); false when a new one must be
    /// built. Refresh tries this first on a collider standing on its own.
    virtual bool RefitShape(btCollisionShape& /*shape*/, const Vector3& /*scale*/) { return false; }

    /// Frees the Bullet shape and body (the collider must be out of the world); for subclasses whose
    /// shape reads their own data.
    void ReleaseShape();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class BodyTable;
    friend class Rigidbody;

    PhysicsWorld* _world = nullptr;
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _object;  // kept across enable cycles so reuse allocates nothing
    Rigidbody* _attached = nullptr;
    Vector3 _shapeScale{0.0f};
    int _entry = -1;  // index in the world's body table while standalone
    bool _inWorld = false;
};

}  // namespace engine
