/*
 * Turns C++ values into JSON for the field write functions, which call back into this context for
 * enumerations, layers, records and references. WriteFields drives a registered type's fields
 * through those functions, passing itself along. References become text, either a path from one of
 * the roots or a name from the installed callback, so roots or callback must be set before writing
 * starts.
 */
#include "engine/content/WriteContext.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/content/DataAsset.h"
#include "engine/content/LayerTable.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

std::string WriteContext::PathOf(const GameObject* object) const {
    if (!object) return {};
    std::vector<const GameObject*> chain;
    for (const GameObject* g = object; g; g = g->ParentObject()) {
        chain.push_back(g);
        // The climb stops at the nearest ancestor that is a root, the object itself included. For
        // Handle under Door under the root Level, the chain is Handle, Door, Level, and reading it
        // backwards gives "Level/Door/Handle".
        if (std::find(_roots.begin(), _roots.end(), g) != _roots.end()) {
            std::string path;
            for (size_t i = chain.size(); i-- > 0;) {
                if (!path.empty()) path += '/';
                path += chain[i]->Name();
            }
            return path;
        }
    }
    return {};
}

void WriteContext::SetNull(Json& out) {
    out = nullptr;
}

void WriteContext::MakeArray(Json& out) {
    out = Json::array();
}

Json& WriteContext::Append(Json& array) {
    // The null is a placeholder for the caller to overwrite through the returned reference, which
    // a later append to the same array may invalidate.
    array.push_back(nullptr);
    return array.back();
}

void WriteContext::WriteLayer(int layer, Json& out) const {
    const std::string* name = _layers ? _layers->NameOf(layer) : nullptr;
    if (name)
        out = *name;
    else
        out = layer;
}

void WriteContext::WriteEnum(std::type_index type, long long value, Json& out) const {
    const EnumInfo* info = _registry->FindEnum(type);
    if (info && info->flags) {
        // The fewest names: the table lists combined flags (FreezeAll) before single bits.
        out = Json::array();
        long long covered = 0;
        // With a table of All=3, A=1, B=2, the value 3 gives just All, because A and B then add no
        // uncovered bit. The value 5 matches only A, leaving covered at 1, so the number 5
        // replaces the list. Zero gives an empty list.
        for (auto& [n, v] : info->values) {
            if (v != 0 && (value & v) == v && (v & ~covered) != 0) {
                out.push_back(n);
                covered |= v;
            }
        }
        if (covered == value) return;
        out = value;  // bits without names: kept as a number so nothing is lost
        return;
    }
    const std::string* name = info ? info->NameOf(value) : nullptr;
    if (name)
        out = *name;
    else
        out = value;  // a value without a name: kept as a number so nothing is lost
}

void WriteContext::WriteRecord(std::type_index type, const void* self, Json& out) {
    out = Json::object();
    WriteFields(type, self, out);
}

void WriteContext::WriteFields(std::type_index type, const void* self, Json& out) {
    const TypeInfo* info = _registry->Find(type);
    if (!info) return;
    if (!out.is_object()) out = Json::object();
    // Bases come first and share one object, so a derived field overwrites a base field of the
    // same name, matching the one FindField returns.
    info->ForEachField(self, [&](const FieldInfo& f, const void* s) { f.write(s, out[f.name], *this); });
}

std::string WriteContext::ReferenceOf(const GameObject* object) const {
    if (!object) return {};
    return _referenceName ? _referenceName(object) : PathOf(object);
}

void WriteContext::WriteObjectRef(const GameObject* object, Json& out) const {
    std::string path = ReferenceOf(object);
    if (path.empty())
        out = nullptr;
    else
        out = path;
}

void WriteContext::WriteComponentRef(const Component* component, Json& out) const {
    std::string path = component ? ReferenceOf(&component->gameObject()) : std::string();
    if (path.empty()) {
        out = nullptr;
        return;
    }
    // A non-empty path implies a non-null component, so the dereference is valid here. The lookup
    // uses the dynamic type; without a registered one, the path alone is written.
    if (const TypeInfo* t = _registry->TypeOf(*component)) path += "#" + t->Name();
    out = path;
}

void WriteContext::WriteAssetRef(const DataAsset* asset, Json& out) const {
    if (asset)
        out = asset->AssetId();
    else
        out = nullptr;
}

}  // namespace engine
