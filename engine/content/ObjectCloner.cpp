/*
 * Copies an object tree by writing it to JSON in memory and reading that back through
 * ObjectReader. While writing, each referenced object is replaced by a numbered token, with one
 * number series for the tree and another for objects outside it. After reading, the tokens are
 * registered against the new objects or the untouched outside ones, and only then are references
 * resolved. All of the building happens between BeginBuild and EndBuild.
 */
#include "engine/content/ObjectCloner.h"

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/AssetStore.h"
#include "engine/content/ObjectWriter.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/WriteContext.h"
#include "engine/content/internal/ObjectReader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Reference tokens hold neither '/' nor '#', so they never look like a path or a component suffix.
constexpr char kInside = '\x01';
constexpr char kOutside = '\x02';

// The objects of a tree in the order ObjectWriter writes them: own entry, then each live child.
void PreOrder(const GameObject& g, std::vector<const GameObject*>& out) {
    out.push_back(&g);
    for (Transform* child : g.transform().Children())
        if (child->gameObject().IsAlive()) PreOrder(child->gameObject(), out);
}

// Must visit in the same order as the const overload, since a copy is matched to its original by
// position alone.
void PreOrder(GameObject& g, std::vector<GameObject*>& out) {
    out.push_back(&g);
    for (Transform* child : g.transform().Children())
        if (child->gameObject().IsAlive()) PreOrder(child->gameObject(), out);
}

}  // namespace

GameObject* ObjectCloner::Clone(const GameObject& original, Transform* parent) {
    AssetStore* assets = original.engine().GetSystem<AssetStore>();
    return Clone(original, parent, assets ? assets->Registry() : TypeRegistry::Shared(), assets);
}

GameObject* ObjectCloner::Clone(const GameObject& original, Transform* parent, const TypeRegistry& registry,
                                AssetStore* assets) {
    std::vector<const GameObject*> originals;
    PreOrder(original, originals);
    std::unordered_map<const GameObject*, size_t> inside;
    // An object's position is its token number: for a root with children A and C, and B under A,
    // the numbers are root 0, A 1, B 2, C 3.
    for (size_t i = 0; i < originals.size(); ++i) inside.emplace(originals[i], i);
    std::vector<GameObject*> outside;
    std::unordered_map<const GameObject*, size_t> outsideIndex;

    WriteContext writer(registry);
    writer.SetReferenceNames([&](const GameObject* g) -> std::string {
        if (auto it = inside.find(g); it != inside.end()) return kInside + std::to_string(it->second);
        // emplace keeps an existing entry, so an outside object referenced twice gets one token
        // and one slot in `outside`.
        auto [it, added] = outsideIndex.emplace(g, outside.size());
        if (added) outside.push_back(const_cast<GameObject*>(g));
        return kOutside + std::to_string(it->second);
    });
    Json entry;
    ObjectWriter::WriteObject(original, entry, writer);

    Engine& engine = original.engine();
    ReadContext reader("copy of " + original.Path(), registry, assets);
    engine.BeginBuild();
    GameObject* copy = ObjectReader::ReadObject(engine, entry, parent, "", reader);
    if (copy) {
        std::vector<GameObject*> copies;
        PreOrder(*copy, copies);
        // Token 2 was written for the third original and now names the third copy, which turns
        // references within the tree towards the copy.
        for (size_t i = 0; i < copies.size(); ++i)
            reader.RegisterObject(kInside + std::to_string(i), copies[i]);
        for (size_t i = 0; i < outside.size(); ++i)
            reader.RegisterObject(kOutside + std::to_string(i), outside[i]);
    }
    // Has to follow the registrations above, which supply the tokens' targets, and precede
    // EndBuild, so that hooks run with references in place.
    reader.ResolveReferences();
    engine.EndBuild();
    for (const ContentError& e : reader.Errors()) Log::Warning(e.ToString());
    return copy;
}

}  // namespace engine
