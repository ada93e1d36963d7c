#pragma once
// Builds scene objects from their JSON entries:
//   {"name": "Gate", "tag": "Untagged", "layer": 0, "active": true,
//    "transform": {"localPosition": [0, 1, 0], "localRotation": [0, 0, 45], "localScale": [1, 1, 1]},
//    "components": [{"type": "Rigidbody", "enabled": true, "mass": 2}],
//    "children": [ ... ],
//    "prefab": "Ball"}          (optional: the entry is a copy of that prefab, its other keys override:
//                                a component entry of a type the copy has sets that component's fields,
//                                a child entry naming one of the copy's children changes that child)
// Every key is optional. Callers open an engine build around the reading so hooks run once the whole
// tree exists and its references are resolved (ReadContext::ResolveReferences).
#include <string>
#include <vector>

#include "engine/content/Json.h"

namespace engine {

class Engine;
class GameObject;
class ReadContext;
class Transform;

class ObjectReader {
public:
    /// Builds one entry and its children under `parent` (a root of the active scene when null).
    /// `path` is the parent's path in the file ("" for roots). Returns nullptr when the entry is not
    /// an object at all; otherwise the object, with any problems reported to `ctx`.
    static GameObject* ReadObject(Engine& engine, const Json& entry, Transform* parent,
                                  const std::string& parentPath, ReadContext& ctx);
    /// Builds a list of root entries; reports a value that is not a list.
    /// Reads an entry's components and children onto an object that exists; with `overrideExisting`
    /// (a prefab copy) entries change the object's own components and named children where they match.
    static void ApplyEntry(Engine& engine, GameObject* g, const Json& entry, const std::string& path,
                           bool overrideExisting, ReadContext& ctx);
    static std::vector<GameObject*> ReadObjects(Engine& engine, const Json& list, Transform* parent,
                                                const std::string& parentPath, ReadContext& ctx);
};

}  // namespace engine
