/*
 * Turns JSON entries into game objects under a parent transform, recursing through children and
 * reporting problems to the shared ReadContext while carrying on with the rest. An entry becomes a
 * plain object or a prefab copy, gets its name, is registered under a slash-joined path, and then
 * has its fields, transform, components and children read in that order. Copies take a second
 * route, where component and child entries are first matched against what the copy already has.
 * Child lists of plain objects can instead be queued and built one entry per call, with the
 * context moved to the list's place and back.
 */
#include "engine/content/internal/ObjectReader.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <typeindex>

#include "engine/content/FieldCodec.h"
#include "engine/content/Prefab.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Roots have an empty parent path, so they get no leading slash: "" and "Gate" give "Gate", while
// "Gate" and "Hinge" give "Gate/Hinge".
std::string Join(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

// A prefab copy's objects become reachable from the file that holds the copy.
void RegisterTree(ReadContext& ctx, GameObject* g, const std::string& path) {
    // `path` already ends in this object's own name, so the recursion appends just the child's
    // name.
    ctx.RegisterObject(path, g);
    for (Transform* child : g->transform().Children())
        RegisterTree(ctx, &child->gameObject(), path + "/" + child->gameObject().Name());
}

// With `overrideExisting` (an entry that copies a prefab), an entry of a type the object already has
// sets the fields of that component instead of adding another: the first entry of a type goes to the
// first component of exactly that type, the second to the second, and so on; entries beyond those add.
void ReadComponents(GameObject* g, const Json& list, ReadContext& ctx, bool overrideExisting) {
    size_t n = 0;
    if (!ctx.ArraySize(list, n)) return;
    // Components already claimed by earlier entries of this list. With two components of one type
    // in the copy, the second entry of that type skips the first component and lands on the other.
    std::vector<Component*> taken;
    for (size_t i = 0; i < n; ++i) {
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
        Component* c = nullptr;
        if (overrideExisting) {
            for (auto& existing : g->Components()) {
                Component* e = existing.get();
                // typeid of the dereferenced component gives its dynamic type, so a component of a
                // derived class does not match an entry naming its base.
                if (std::type_index(typeid(*e)) != info->Type()) continue;
                if (std::find(taken.begin(), taken.end(), e) != taken.end()) continue;
                c = e;
                taken.push_back(e);
                break;
            }
        }
        // Reached with null when nothing matched or matching is off. A null after this call is
        // reported and the entry skipped, because the field reading below needs a component.
        if (!c) c = info->AddTo(*g);
        if (!c) {
            ReadContext::Scope s(ctx, "type");
            ctx.Error("component type \"" + typeName + "\" is abstract and cannot be created");
            continue;
        }
        ctx.ReadFields(info->Type(), info->FromComponent(c), entry, {"type"});
    }
}

}  // namespace

GameObject* ObjectReader::ReadObject(Engine& engine, const Json& entry, Transform* parent,
                                     const std::string& parentPath, ReadContext& ctx, Pending* later) {
    if (!entry.is_object()) {
        ctx.Error("expected an object entry {\"name\": ..., ...}, got " + ReadContext::Describe(entry));
        return nullptr;
    }
    GameObject* g = nullptr;
    if (auto it = entry.find("prefab"); it != entry.end()) {
        ReadContext::Scope scope(ctx, "prefab");
        Prefab* prefab = nullptr;
        if (ReadValue(prefab, *it, ctx) && prefab) g = prefab->BuildInto(parent, ctx);
    }
    // A prefab that could not be read or built leaves `g` null. The entry then continues as a
    // plain object, so its other keys are still read and its components and children are added,
    // not matched.
    bool fromPrefab = g != nullptr;
    if (!g) g = engine.CreateObject("GameObject", parent);

    if (auto it = entry.find("name"); it != entry.end()) {
        ReadContext::Scope scope(ctx, "name");
        std::string name;
        if (ReadValue(name, *it, ctx)) g->SetName(std::move(name));
    }
    // Must follow the name step, since the path is built from the final name: a copy renamed to
    // "Ball2" registers its whole tree under "Ball2". It also precedes ApplyEntry, whose newly
    // added children register themselves through ReadObject.
    std::string path = Join(parentPath, g->Name());
    if (fromPrefab)
        RegisterTree(ctx, g, path);
    else
        ctx.RegisterObject(path, g);

    ctx.ReadFields(typeid(GameObject), g, entry, {"name", "transform", "components", "children", "prefab"});
    if (auto it = entry.find("transform"); it != entry.end()) {
        ReadContext::Scope scope(ctx, "transform");
        if (it->is_object())
            ctx.ReadFields(typeid(Transform), &g->transform(), *it);
        else
            ctx.Error("expected a transform {\"localPosition\": ..., ...}, got " +
                      ReadContext::Describe(*it));
    }
    // The transform exists with the object and was read above; what remains is the part that can
    // recurse.
    ApplyEntry(engine, g, entry, path, fromPrefab, ctx, later);
    return g;
}

void ObjectReader::ApplyEntry(Engine& engine, GameObject* g, const Json& entry, const std::string& path,
                              bool overrideExisting, ReadContext& ctx, Pending* later) {
    if (auto it = entry.find("components"); it != entry.end()) {
        ReadContext::Scope scope(ctx, "components");
        ReadComponents(g, *it, ctx, overrideExisting);
    }
    auto it = entry.find("children");
    if (it == entry.end()) return;
    ReadContext::Scope scope(ctx, "children");
    if (!overrideExisting) {
        if (later)
            AddPending(*it, &g->transform(), path, ctx, *later);
        else
            ReadObjects(engine, *it, &g->transform(), path, ctx);
        return;
    }
    // Inside a prefab copy, an entry naming one of the copy's own children changes that child;
    // any other entry adds a child.
    size_t n = 0;
    if (!ctx.ArraySize(*it, n)) return;
    std::vector<Transform*> taken;
    for (size_t i = 0; i < n; ++i) {
        ReadContext::Scope item(ctx, i);
        const Json& child = (*it)[i];
        Transform* existing = nullptr;
        auto nameIt = child.is_object() ? child.find("name") : child.end();
        // An entry with its own "prefab" key is never matched by name; it adds a new copy even
        // beside a child of the same name.
        if (child.is_object() && nameIt != child.end() && nameIt->is_string() && !child.contains("prefab")) {
            for (Transform* t : g->transform().Children()) {
                if (t->gameObject().Name() != nameIt->get_ref<const std::string&>()) continue;
                if (std::find(taken.begin(), taken.end(), t) != taken.end()) continue;
                existing = t;
                taken.push_back(t);
                break;
            }
        }
        // Entries that are not objects also end up here, and ReadObject reports them.
        if (!existing) {
            ReadObject(engine, child, &g->transform(), path, ctx);
            continue;
        }
        GameObject* c = &existing->gameObject();
        const std::string childPath = Join(path, c->Name());
        ctx.ReadFields(typeid(GameObject), c, child,
                       {"name", "transform", "components", "children", "prefab"});
        if (auto t = child.find("transform"); t != child.end()) {
            ReadContext::Scope ts(ctx, "transform");
            if (t->is_object())
                ctx.ReadFields(typeid(Transform), &c->transform(), *t);
            else
                ctx.Error("expected a transform {\"localPosition\": ..., ...}, got " +
                          ReadContext::Describe(*t));
        }
        // Passing true keeps the matching going at deeper levels, so a grandchild of the copy can
        // be changed by nesting named entries. No pending list is passed, so this subtree is
        // finished before returning.
        ApplyEntry(engine, c, child, childPath, true, ctx);
    }
}

std::vector<GameObject*> ObjectReader::ReadObjects(Engine& engine, const Json& list, Transform* parent,
                                                   const std::string& parentPath, ReadContext& ctx) {
    std::vector<GameObject*> out;
    size_t n = 0;
    if (!ctx.ArraySize(list, n)) return out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        ReadContext::Scope scope(ctx, i);
        // Entries that yield no object are left out, so the result can be shorter than `list` and
        // its indices need not line up.
        if (GameObject* g = ReadObject(engine, list[i], parent, parentPath, ctx)) out.push_back(g);
    }
    return out;
}

bool ObjectReader::AddPending(const Json& list, Transform* parent, std::string parentPath, ReadContext& ctx,
                              Pending& pending) {
    size_t n = 0;
    if (!ctx.ArraySize(list, n)) return false;
    // An empty list must not be queued: ReadNext takes an entry without checking the size. The
    // queue stores the address of `list` and the raw parent pointer, so both must outlive the
    // pending work.
    if (n > 0) pending.push_back({&list, n, 0, parent, std::move(parentPath), ctx.Where()});
    return true;
}

// Lists are worked through front to back while new ones join the end, giving breadth-first order:
// for plain roots A and B where A has child C, the calls build A, B, then C.
bool ObjectReader::ReadNext(Engine& engine, Pending& pending, ReadContext& ctx) {
    if (pending.empty()) return false;
    PendingList& first = pending.front();
    const size_t i = first.next++;
    std::vector<std::string> resume = ctx.Where();
    ctx.MoveTo(first.where);
    {
        ReadContext::Scope scope(ctx, i);
        // Copied out: reading the entry may add lists to `pending`, which moves its elements.
        const Json& entry = (*first.list)[i];
        Transform* parent = first.parent;
        const std::string parentPath = first.parentPath;
        // For a list of three, `next` reaches 3 on the third call and the list is dropped before
        // its last entry is read. `first` dangles from here on, but `entry` refers into the JSON
        // document and stays valid.
        if (first.next == first.size) pending.pop_front();
        ReadObject(engine, entry, parent, parentPath, ctx, &pending);
    }
    // The block above closes its Scope while the context is still at the list's place; the
    // caller's place is restored after that.
    ctx.MoveTo(std::move(resume));
    return true;
}

}  // namespace engine
