#include "engine/content/RegisterCoreTypes.h"

#include "engine/content/DataAsset.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void RegisterCoreTypes(TypeRegistry& registry) {
    registry.RegisterType<GameObject>("GameObject")
        .Property("name", &GameObject::Name, &GameObject::SetName)
        .Property("tag", &GameObject::Tag, &GameObject::SetTag)
        .Property("layer", &GameObject::Layer, &GameObject::SetLayer)
        .Property("active", &GameObject::ActiveSelf, &GameObject::SetActive);
    registry.RegisterType<Transform>("Transform")
        .Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
        .Property("localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
        .Property("localScale", &Transform::LocalScale, &Transform::SetLocalScale);
    registry.RegisterAsset<DataAsset, DataAsset>("DataAsset");
    registry.RegisterComponent<Component, Component>("Component")
        .Property("enabled", &Component::Enabled, &Component::SetEnabled);
}

}  // namespace engine
