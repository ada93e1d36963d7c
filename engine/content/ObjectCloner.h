#pragma once
// Copies a live object tree the way a prefab is instantiated: names, tags, layers, active flags, local
// poses, every registered component with its authored fields, and the children in order. References
// inside the copied tree (fields, authored events) point into the copy; references to objects outside
// it stay on those objects. What is not an authored field is not copied: handlers added in code,
// running routines and tweens.
namespace engine {

class AssetStore;
class GameObject;
class Transform;
class TypeRegistry;

class ObjectCloner {
public:
    /// A copy of `original` as the last child of `parent` (a root of the active scene when null), built
    /// in one engine build so its hooks run once it is complete. Uses the engine's AssetStore and its
    /// registry (the shared registry without a store). Problems are logged; returns nullptr only when
    /// nothing could be built.
    static GameObject* Clone(const GameObject& original, Transform* parent = nullptr);
    /// The same with the registry and store (may be null) given.
    static GameObject* Clone(const GameObject& original, Transform* parent, const TypeRegistry& registry,
                             AssetStore* assets);
};

}  // namespace engine
