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
    return std::shared_ptr<void>(engine, engine->CreateObject());
}

std::shared_ptr<void> NewTransform() {
    auto engine = std::make_shared<Engine>();
    return std::shared_ptr<void>(engine, &engine->CreateObject()->transform());
}

}  // namespace

void RegisterCoreTypes(TypeRegistry& registry) {
    registry.RegisterType<GameObject>("GameObject")
        .Property("name", &GameObject::Name, &GameObject::SetName)
        .Property("tag", &GameObject::Tag, &GameObject::SetTag)
        .Property(
            "layer", [](const GameObject& g) { return ObjectLayer{g.Layer()}; },
            [](GameObject& g, ObjectLayer l) { g.SetLayer(l.value); })
        .Range(0, 31)
        .Property("active", &GameObject::ActiveSelf, &GameObject::SetActive)
        .Defaults(&NewObject);
    registry.RegisterType<Transform>("Transform")
        .Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
        .Property("localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
        .Property("localScale", &Transform::LocalScale, &Transform::SetLocalScale)
        .Defaults(&NewTransform);
    registry.RegisterAsset<DataAsset, DataAsset>("DataAsset");
    registry.RegisterComponent<Component, Component>("Component")
        .Property("enabled", &Component::Enabled, &Component::SetEnabled);
}

}  // namespace engine
