/*
 * Describes the engine's basic types to a TypeRegistry, so that content can set their properties
 * by name. Each chain ties a property name to a getter and a setter, with help text and sometimes
 * a unit or a range. GameObject and Transform also get a function that makes a sample for their
 * default values, since neither can be made without an engine.
 */
#include "engine/content/RegisterCoreTypes.h"

#include "engine/content/DataAsset.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectLayer.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Objects and transforms exist only inside an engine: their defaults are those of a fresh object made in
// an engine of its own, which the returned pointer keeps alive.
std::shared_ptr<void> NewObject() {
    auto engine = std::make_shared<Engine>();
    // The aliasing constructor shares ownership of the engine but points at the object. The last
    // release destroys the engine and never deletes the object directly.
    return std::shared_ptr<void>(engine, engine->CreateObject());
}

std::shared_ptr<void> NewTransform() {
    auto engine = std::make_shared<Engine>();
    // Points at the transform, not at its object: shared_ptr<void> carries no type, so the address
    // must be that of the type the defaults are registered for.
    return std::shared_ptr<void>(engine, &engine->CreateObject()->transform());
}

}  // namespace

void RegisterCoreTypes(TypeRegistry& registry) {
    // The layer goes through lambdas because the object stores a plain number, while content needs
    // the ObjectLayer type to accept layer names too. Its range matches the 0..31 that ReadLayer
    // accepts.
    registry
        .RegisterType<GameObject>("GameObject",
                                  "A scene object: a name, tag and layer, an active flag, a transform, its "
                                  "components and its children.")
        .Property("name", &GameObject::Name, &GameObject::SetName,
                  "The name paths in content and lookups in code find it by.")
        .Property("tag", &GameObject::Tag, &GameObject::SetTag,
                  "A label code compares against (balls are tagged \"Ball\").")
        .Property(
            "layer", [](const GameObject& g) { return ObjectLayer{g.Layer()}; },
            [](GameObject& g, ObjectLayer l) { g.SetLayer(l.value); },
            "The layer physics queries, collision rules and cameras filter by: a name of layers.json or a "
            "number 0..31.")
        .Range(0, 31)
        .Property(
            "active", &GameObject::ActiveSelf, &GameObject::SetActive,
            "Whether the object and its children run and show; an inactive parent hides the children too.")
        .Defaults(&NewObject);
    // Rotation is exposed as three angles in degrees, and all three properties are relative to the
    // parent, so moving a parent does not change what content holds for its children.
    registry
        .RegisterType<Transform>("Transform",
                                 "Where an object is: position, rotation and scale relative to its parent.")
        .Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition,
                  "Position relative to the parent.", "units")
        .Property("localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation,
                  "Rotation relative to the parent, as Euler angles x, y, z.", "deg")
        .Property("localScale", &Transform::LocalScale, &Transform::SetLocalScale,
                  "Scale along the local axes, multiplied with the parent's.", "x")
        .Defaults(&NewTransform);
    registry.RegisterAsset<DataAsset, DataAsset>(
        "DataAsset",
        "A shared object loaded from assets/ by its identifier; one instance for the whole run.");
    // Component is given as both the type and its base, as DataAsset is above, because each is the
    // root of its own family.
    registry
        .RegisterComponent<Component, Component>("Component",
                                                 "A part of a scene object with its own data and behaviour.")
        .Property("enabled", &Component::Enabled, &Component::SetEnabled,
                  "Whether the component runs its per-frame hooks; a disabled one keeps its data.");
}

}  // namespace engine
