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
#include <deque>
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
    /// Entries whose objects are still to be built under `parent`, for reading a file in steps.
    struct PendingList {
        const Json* list = nullptr;
        size_t size = 0;
        size_t next = 0;  // the next entry to build
        Transform* parent = nullptr;
        std::string parentPath;
        std::vector<std::string> where;  // the list's place in the file (ReadContext::Where)
    };
    using Pending = std::deque<PendingList>;

    /// Builds one entry and its children under `parent` (a root of the active scene when null).
    /// `path` is the parent's path in the file ("" for roots). Returns nullptr when the entry is not
    /// an object at all; otherwise the object, with any problems reported to `ctx`. With `later`, the
    /// entry's own children are added to it as a list still to build instead of being built now
    /// (the children of a prefab copy, which change the copy's tree, are built at once).
    static GameObject* ReadObject(Engine& engine, const Json& entry, Transform* parent,
                                  const std::string& parentPath, ReadContext& ctx, Pending* later = nullptr);
    /// Reads an entry's components and children onto an object that exists; with `overrideExisting`
    /// (a prefab copy) entries change the object's own components and named children where they match.
    static void ApplyEntry(Engine& engine, GameObject* g, const Json& entry, const std::string& path,
                           bool overrideExisting, ReadContext& ctx, Pending* later = nullptr);
    /// Builds a list of root entries; reports a value that is not a list.
    static std::vector<GameObject*> ReadObjects(Engine& engine, const Json& list, Transform* parent,
                                                const std::string& parentPath, ReadContext& ctx);

    /// Adds `list`, at the context's current place, to the lists still to build; false (reported)
    /// when it is not a list.
    static bool AddPending(const Json& list, Transform* parent, std::string parentPath, ReadContext& ctx,
                           Pending& pending);
    /// Builds the next entry of the first pending list (its children join the end of `pending`), so
    /// every parent's children keep their order; false once nothing is pending.
    static bool ReadNext(Engine& engine, Pending& pending, ReadContext& ctx);
};

}  // namespace engine
