#include "engine/physics/RegisterPhysicsTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/deform/StretchDeformer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/spline/SplineMesh.h"
#include "engine/spline/SplinePath.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& r) {
    r.RegisterEnum<PhysicsMaterialCombine>("PhysicsMaterialCombine",
                                           {{"Average", PhysicsMaterialCombine::Average},
                                            {"Minimum", PhysicsMaterialCombine::Minimum},
                                            {"Multiply", PhysicsMaterialCombine::Multiply},
                                            {"Maximum", PhysicsMaterialCombine::Maximum}});
    r.RegisterEnum<CollisionDetectionMode>(
        "CollisionDetectionMode",
        {{"Discrete", CollisionDetectionMode::Discrete}, {"Continuous", CollisionDetectionMode::Continuous}});
    r.RegisterEnum<CapsuleCollider::Direction>("CapsuleDirection", {{"X", CapsuleCollider::Direction::X},
                                                                    {"Y", CapsuleCollider::Direction::Y},
                                                                    {"Z", CapsuleCollider::Direction::Z}});
    r.RegisterEnum<SplineType>("SplineType", {{"Linear", SplineType::Linear},
                                              {"CatmullRom", SplineType::CatmullRom},
                                              {"Bezier", SplineType::Bezier}});
    r.RegisterEnum<SplineMeshShape>("SplineMeshShape",
                                    {{"Tube", SplineMeshShape::Tube}, {"Bar", SplineMeshShape::Bar}});

    r.RegisterRecord<PhysicsMaterial>("PhysicsMaterial")
        .Field("friction", &PhysicsMaterial::friction)
        .Field("bounciness", &PhysicsMaterial::bounciness)
        .Field("frictionCombine", &PhysicsMaterial::frictionCombine)
        .Field("bounceCombine", &PhysicsMaterial::bounceCombine);

    r.RegisterComponent<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        // Constraint flags combine, so they are written as their bit value (1..4 freeze position x/y/z,
        // 8..32 rotation x/y/z).
        .Property(
            "constraints", [](const Rigidbody& rb) { return static_cast<int>(rb.constraints); },
            [](Rigidbody& rb, int v) { rb.constraints = static_cast<RigidbodyConstraints>(v & 63); })
        .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode)
        .Method("WakeUp", &Rigidbody::WakeUp);

    r.RegisterComponent<Collider>("Collider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("material", &Collider::material)
        .Method("Refresh", &Collider::Refresh);
    r.RegisterComponent<SphereCollider, Collider>("SphereCollider").Field("radius", &SphereCollider::radius);
    r.RegisterComponent<BoxCollider, Collider>("BoxCollider").Field("size", &BoxCollider::size);
    r.RegisterComponent<CapsuleCollider, Collider>("CapsuleCollider")
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    // The mesh is generated at run time (spline meshes hand theirs over), so only the switch is authored.
    r.RegisterComponent<MeshCollider, Collider>("MeshCollider").Field("convex", &MeshCollider::convex);

    r.RegisterRecord<SplinePoint>("SplinePoint")
        .Field("position", &SplinePoint::position)
        .Field("normal", &SplinePoint::normal)
        .Field("size", &SplinePoint::size)
        .Field("tangentIn", &SplinePoint::tangentIn)
        .Field("tangentOut", &SplinePoint::tangentOut);
    r.RegisterComponent<SplinePath>("SplinePath")
        .Field("splineType", &SplinePath::splineType)
        .Field("closed", &SplinePath::closed)
        .Field("samplesPerSegment", &SplinePath::samplesPerSegment)
        .Field("points", &SplinePath::points)
        .Method("RebuildImmediate", &SplinePath::RebuildImmediate);
    r.RegisterComponent<SplineMesh>("SplineMesh")
        .Field("spline", &SplineMesh::spline)
        .Field("shape", &SplineMesh::shape)
        .Field("radius", &SplineMesh::radius)
        .Field("depth", &SplineMesh::depth)
        .Field("sides", &SplineMesh::sides)
        .Field("autoRefreshCollider", &SplineMesh::autoRefreshCollider)
        .Method("Rebuild", &SplineMesh::Rebuild)
        .Method("RefreshCollider", &SplineMesh::RefreshCollider);

    r.RegisterComponent<StretchDeformer>("StretchDeformer")
        .Field("factor", &StretchDeformer::factor)
        .Field("axis", &StretchDeformer::axis)
        .Field("anchor", &StretchDeformer::anchor)
        .Field("preserveVolume", &StretchDeformer::preserveVolume)
        .Method("NotifyMeshChanged", &StretchDeformer::NotifyMeshChanged)
        .Method("ApplyNow", &StretchDeformer::ApplyNow);
}

}  // namespace engine
