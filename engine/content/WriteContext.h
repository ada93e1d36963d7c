#pragma once
// State of writing an object tree as JSON: the roots paths are taken from, so references to objects
// and components inside the tree are written as paths.
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/content/Json.h"

namespace engine {

class Component;
class LayerTable;
class DataAsset;
class GameObject;
class TypeRegistry;

class WriteContext {
public:
    explicit WriteContext(const TypeRegistry& registry) : _registry(&registry) {}

    const TypeRegistry& Registry() const { return *_registry; }
    /// Paths of written references start at these roots (a scene's roots, a prefab's root).
    void AddRoot(const GameObject* root) { _roots.push_back(root); }
    /// "Root/Child" relative to the roots; empty when the object is outside them.
    std::string PathOf(const GameObject* object) const;
    /// Writes references as `name(object)` instead of paths (a copy names every object by a token,
    /// since paths cannot tell siblings of the same name apart). Empty names are written as null.
    void SetReferenceNames(std::function<std::string(const GameObject*)> name) {
        _referenceName = std::move(name);
    }

    /// Layers are written by these names where the table has one (content written back for
    /// designers); by number otherwise, and always without a table.
    void SetLayerNames(const LayerTable* layers) { _layers = layers; }

    // --- Value helpers (keep JSON out of the field templates) ----------------------------------------
    static void SetNull(Json& out);
    static void MakeArray(Json& out);
    static Json& Append(Json& array);
    void WriteEnum(std::type_index type, long long value, Json& out) const;
    /// One object layer (0..31): its name, or its number.
    void WriteLayer(int layer, Json& out) const;
    void WriteRecord(std::type_index type, const void* self, Json& out);
    /// Writes every field of `self` (a pointer to exactly `type`) into the JSON object `out`.
    void WriteFields(std::type_index type, const void* self, Json& out);
    void WriteObjectRef(const GameObject* object, Json& out) const;
    void WriteComponentRef(const Component* component, Json& out) const;
    void WriteAssetRef(const DataAsset* asset, Json& out) const;

private:
    std::string ReferenceOf(const GameObject* object) const;

    const TypeRegistry* _registry;
    const LayerTable* _layers = nullptr;
    std::vector<const GameObject*> _roots;
    std::function<std::string(const GameObject*)> _referenceName;
};

}  // namespace engine
