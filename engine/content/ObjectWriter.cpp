/*
 * Turns live objects back into JSON by walking the tree depth first, with the registry supplying
 * the fields of the object, its transform and its components. Both whole-tree entry points add
 * every root to one WriteContext before writing anything, because references are written as paths
 * from those roots and may point at an object that comes later. Roots, children and components
 * that are no longer alive are left out.
 */
#include "engine/content/ObjectWriter.h"

#include <nlohmann/json.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/content/WriteContext.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

void ObjectWriter::WriteObject(const GameObject& object, Json& out, WriteContext& ctx) {
    out = Json::object();
    ctx.WriteFields(typeid(GameObject), &object, out);
    // Indexing with a new key inserts a null member, which WriteFields then fills in place.
    ctx.WriteFields(typeid(Transform), &object.transform(), out["transform"]);
    Json components = Json::array();
    for (auto& c : object.Components()) {
        if (!c->IsAlive()) continue;
        const TypeInfo* info = ctx.Registry().TypeOf(*c);
        if (!info) continue;  // not a content type: nothing of it can be written or read back
        Json entry = Json::object();
        entry["type"] = info->Name();
        ctx.WriteFields(info->Type(), info->FromComponent(c.get()), entry);
        components.push_back(std::move(entry));
    }
    // Empty lists are dropped; the reader treats every key as optional, so a missing one reads the
    // same.
    if (!components.empty()) out["components"] = std::move(components);
    Json children = Json::array();
    for (Transform* child : object.transform().Children()) {
        if (!child->gameObject().IsAlive()) continue;
        // The new null element is handed down by reference; the recursive call fills only that
        // element and never grows this array, so the reference holds.
        WriteObject(child->gameObject(), children.emplace_back(), ctx);
    }
    if (!children.empty()) out["children"] = std::move(children);
}

void ObjectWriter::WriteScene(const Scene& scene, Json& out, const TypeRegistry& registry) {
    WriteContext ctx(registry);
    for (GameObject* root : scene.Roots()) ctx.AddRoot(root);
    out = Json::object();
    out["name"] = scene.Name();
    Json& objects = out["objects"] = Json::array();
    for (GameObject* root : scene.Roots())
        if (root->IsAlive()) WriteObject(*root, objects.emplace_back(), ctx);
}

void ObjectWriter::DumpEngine(Engine& engine, Json& out, const TypeRegistry& registry) {
    WriteContext ctx(registry);
    // Roots of all scenes go into one context, so a reference from one scene to another can still
    // be written as a path.
    for (GameObject* root : engine.AllRoots()) ctx.AddRoot(root);
    out = Json::object();
    Json& scenes = out["scenes"] = Json::array();
    for (Scene* scene : engine.Scenes()) {
        Json s = Json::object();
        s["name"] = scene->Name();
        s["buildIndex"] = scene->BuildIndex();
        s["active"] = scene == &engine.ActiveScene();
        Json& objects = s["objects"] = Json::array();
        for (GameObject* root : scene->Roots())
            if (root->IsAlive()) WriteObject(*root, objects.emplace_back(), ctx);
        // The `objects` reference points into `s`, so its loop has to finish before the move.
        scenes.push_back(std::move(s));
    }
    Json& persistent = out["persistent"] = Json::array();
    for (GameObject* root : engine.PersistentScene().Roots())
        if (root->IsAlive()) WriteObject(*root, persistent.emplace_back(), ctx);
}

}  // namespace engine
