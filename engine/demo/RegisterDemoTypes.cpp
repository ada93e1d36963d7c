/*
 * Ties text names to the members of physics and demo components, so that content can set fields
 * and name methods without knowing the C++ types. The enum and the record are registered ahead of
 * the components whose fields use them, and Collider ahead of the two shapes that name it as their
 * base. The text names are what content refers to, so renaming one breaks content that uses the
 * old name even though the code still compiles.
 */
#include "engine/demo/RegisterDemoTypes.h"

#include "engine/animation/Animator.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/demo/DemoCounter.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "engine/render/MaterialAsset.h"
#include "engine/demo/DemoPause.h"
#include "engine/demo/DemoRecolorTrigger.h"
#include "engine/demo/DemoSpawner.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// Constraints are bit flags: authored as their number (FreezePositionZ = 4, FreezeRotationX = 8, ...).
int Constraints(const Rigidbody& r) { return static_cast<int>(r.constraints); }
// The number passes through uint32_t so that its bits are carried over, not its sign. Flags add
// up: an authored 12 is 4 + 8, which sets FreezePositionZ and FreezeRotationX together.
void SetConstraints(Rigidbody& r, int v) { r.constraints = static_cast<RigidbodyConstraints>(static_cast<uint32_t>(v)); }

}  // namespace

void RegisterDemoTypes(TypeRegistry& r) {
    r.RegisterEnum<CollisionDetectionMode>("CollisionDetectionMode", {{"Discrete", CollisionDetectionMode::Discrete},
                                                                      {"Continuous", CollisionDetectionMode::Continuous}});
    r.RegisterRecord<PhysicsMaterial>("PhysicsMaterial")
        .Field("friction", &PhysicsMaterial::friction)
        .Field("bounciness", &PhysicsMaterial::bounciness);
    // The constraints go through a getter and setter pair because content sees them as a plain int
    // while the member has its own flag type; the other fields bind straight to their members.
    r.RegisterComponent<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Property("constraints", &Constraints, &SetConstraints)
        .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
    r.RegisterComponent<Collider>("Collider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("material", &Collider::material);
    // The trigger flag, centre and material are registered once on Collider, so each shape adds
    // just its own size.
    r.RegisterComponent<SphereCollider, Collider>("SphereCollider").Field("radius", &SphereCollider::radius);
    r.RegisterComponent<BoxCollider, Collider>("BoxCollider").Field("size", &BoxCollider::size);

    // Drop is registered as a method next to the fields, so it can be referred to by name.
    r.RegisterComponent<DemoSpawner>("DemoSpawner")
        .Field("ballPrefab", &DemoSpawner::ballPrefab)
        .Field("spawnPoint", &DemoSpawner::spawnPoint)
        .Field("animator", &DemoSpawner::animator)
        .Field("interval", &DemoSpawner::interval)
        .Field("maxBalls", &DemoSpawner::maxBalls)
        .Field("startVelocity", &DemoSpawner::startVelocity)
        .Method("Drop", &DemoSpawner::Drop);
    r.RegisterComponent<DemoRecolorTrigger>("DemoRecolorTrigger")
        .Field("ballMaterial", &DemoRecolorTrigger::ballMaterial)
        .Field("trailColor", &DemoRecolorTrigger::trailColor);
    r.RegisterComponent<DemoCounter>("DemoCounter")
        .Field("label", &DemoCounter::label)
        .Field("prefix", &DemoCounter::prefix);
    r.RegisterComponent<DemoPause>("DemoPause")
        .Field("label", &DemoPause::label)
        .Field("pauseText", &DemoPause::pauseText)
        .Field("resumeText", &DemoPause::resumeText)
        .Method("TogglePause", &DemoPause::TogglePause);
}

}  // namespace engine
