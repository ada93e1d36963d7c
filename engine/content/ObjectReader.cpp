/*
 * Builds live objects from JSON entries, recursing through children and, by way of
 * Prefab::BuildInto, through nested prefabs. Each object is created, named and registered under
 * its path before its fields, transform, components and children are read. Bad input is reported
 * to the ReadContext and reading goes on with what remains. References are not resolved here: the
 * callers do that on the context once the tree is complete, inside the engine build they opened.
 */
#include "engine/content/ObjectReader.h"

#include <nlohmann/json.hpp>

#include "engine/content/FieldCodec.h"
#include "engine/content/Prefab.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

// A root has an empty parent path, so "Ball" stays "Ball", while its child becomes "Ball/Trail".
std::string Join(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

// A prefab copy's objects become reachable from the file that holds the copy.
void RegisterTree(ReadContext& ctx, GameObject* g, const std::string& path) {
    // BuildInto reads with a context of its own, so the outer context knows none of these objects
    // until they are registered here.
    ctx.RegisterObject(path, g);
    for (Transform* child : g->transform().Children())
        RegisterTree(ctx, &child->gameObject(), path + "/" + child->gameObject().Name());
}

void ReadComponents(GameObject* g, const Json& list, ReadContext& ctx) {
    size_t n = 0;
    if (!ctx.ArraySize(list, n)) return;
    for (size_t i = 0; i < n; ++i) {
        // Scopes add the index or key to the path that errors are reported under, and drop it
        // again when the block ends.
        ReadContext::Scope scope(ctx, i);
        const Json& entry = list[i];
        if (!entry.is_object()) {
            ctx.Error("expected a component {\"type\": \"Name\", ...}, got " + ReadContext::Describe(entry));
            continue;
        }
        auto typeIt = entry.find("type");
        if (typeIt == entry.end() || !typeIt->is_string()) {
            ctx.Error("a component needs \"type\": the name of a registered component type");
            continue;
        }
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        const TypeInfo* info = ctx.Registry().Find(typeName);
        if (!info || info->Kind() != TypeKind::Component) {
            ReadContext::Scope s(ctx, "type");
            ctx.Error("unknown component type \"" + typeName + "\"");
            continue;
        }
        Component* c = info->AddTo(*g);
        if (!c) {
            ReadContext::Scope s(ctx, "type");
            ctx.Error("component type \"" + typeName + "\" is abstract and cannot be created");
            continue;
        }
        // The component is already attached at this point, so a field that fails to read does not
        // remove it.
        ctx.ReadFields(info->Type(), info->FromComponent(c), entry, {"type"});
    }
}

}  // namespace

GameObject* ObjectReader::ReadObject(Engine& engine, const Json& entry, Transform* parent,
                                     const std::string& parentPath, ReadContext& ctx) {
    if (!entry.is_object()) {
        ctx.Error("expected an object entry {\"name\": ..., ...}, got " + ReadContext::Describe(entry));
        return nullptr;
    }
    GameObject* g = nullptr;
    // A prefab entry starts from a built copy, and the entry's other keys are then applied on top
    // of it. If the prefab cannot be read or built, g stays null and a plain object takes its
    // place, so the entry's name, components and children are still read.
    if (auto it = entry.find("prefab"); it != entry.end()) {
        ReadContext::Scope scope(ctx, "prefab");
        Prefab* prefab = nullptr;
        if (ReadValue(prefab, *it, ctx) && prefab) g = prefab->BuildInto(parent, ctx);
    }
    bool fromPrefab = g != nullptr;
    if (!g) g = engine.CreateObject("GameObject", parent);

    // The name comes before everything below because the path is made from it. Without a readable
    // name the object keeps the one it was created with.
    if (auto it = entry.find("name"); it != entry.end()) {
        ReadContext::Scope scope(ctx, "name");
        std::string name;
        if (ReadValue(name, *it, ctx)) g->SetName(std::move(name));
    }
    std::string path = Join(parentPath, g->Name());
    // With a prefab child "Trail" and an entry named "Ball2" under "Field", this registers
    // "Field/Ball2" and "Field/Ball2/Trail". It runs before the entry's own children are read;
    // those register themselves.
    if (fromPrefab) RegisterTree(ctx, g, path);
    else ctx.RegisterObject(path, g);

    // The listed keys are the ones this method handles itself.
    ctx.ReadFields(typeid(GameObject), g, entry, {"name", "transform", "components", "children", "prefab"});
    if (auto it = entry.find("transform"); it != entry.end()) {
        ReadContext::Scope scope(ctx, "transform");
        if (it->is_object())
            ctx.ReadFields(typeid(Transform), &g->transform(), *it);
        else
            ctx.Error("expected a transform {\"localPosition\": ..., ...}, got " + ReadContext::Describe(*it));
    }
    if (auto it = entry.find("components"); it != entry.end()) {
        ReadContext::Scope scope(ctx, "components");
        ReadComponents(g, *it, ctx);
    }
    if (auto it = entry.find("children"); it != entry.end()) {
        ReadContext::Scope scope(ctx, "children");
        ReadObjects(engine, *it, &g->transform(), path, ctx);
    }
    return g;
}

std::vector<GameObject*> ObjectReader::ReadObjects(Engine& engine, const Json& list, Transform* parent,
                                                   const std::string& parentPath, ReadContext& ctx) {
    std::vector<GameObject*> out;
    size_t n = 0;
    if (!ctx.ArraySize(list, n)) return out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        ReadContext::Scope scope(ctx, i);
        // Entries that give no object are left out, so positions in the result can differ from the
        // list: if the second of three entries is a string, two objects come back.
        if (GameObject* g = ReadObject(engine, list[i], parent, parentPath, ctx)) out.push_back(g);
    }
    return out;
}

}  // namespace engine
