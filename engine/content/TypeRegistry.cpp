/*
 * Stores the registered types and enumerations and answers lookups on them by name or by C++ type.
 * Each type links to its base, and walks along that chain move the instance pointer with it, since
 * a base subobject may sit at another address. Registration order matters: a base is looked up
 * once, while the derived type is being added, and is not linked later.
 */
#include "engine/content/TypeRegistry.h"

#include "engine/core/Log.h"

namespace engine {

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->_base)
        if (t == &other) return true;
    return false;
}

// The most derived type is searched first, so its field hides a base field of the same name. On
// success `self` is moved to the subobject of the type that registered the field, which is what
// the field's read and write functions cast it to; on failure it stays as it was.
const FieldInfo* TypeInfo::FindField(std::string_view name, const void*& self) const {
    const void* p = self;
    for (const TypeInfo* t = this; t; t = t->_base) {
        for (const FieldInfo& f : t->_fields) {
            if (f.name == name) {
                self = p;
                return &f;
            }
        }
        p = t->ToBase(p);
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name, void*& self) const {
    void* p = self;
    for (const TypeInfo* t = this; t; t = t->_base) {
        for (const MethodInfo& m : t->_methods) {
            if (m.name == name) {
                self = p;
                return &m;
            }
        }
        p = t->ToBase(p);
    }
    return nullptr;
}

// True exactly when RunChecks would call at least one check.
bool TypeInfo::HasChecks() const {
    for (const TypeInfo* t = this; t; t = t->_base)
        if (t->_check) return true;
    return false;
}

// Recursion runs the root type's check first, each check getting the pointer converted to its own
// type.
void TypeInfo::RunChecks(const void* self, ReadContext& ctx) const {
    if (_base) _base->RunChecks(ToBase(self), ctx);
    if (_check) _check(self, ctx);
}

void TypeInfo::ForEachField(const void* self,
                            const std::function<void(const FieldInfo&, const void*)>& fn) const {
    // Base fields first: collect the chain, then walk it from the root type down.
    const TypeInfo* chain[32];
    const void* selves[32];
    int n = 0;
    const void* p = self;
    // The chain has to fit the 32 slots, as the walk ends there.
    for (const TypeInfo* t = this; t && n < 32; t = t->_base) {
        chain[n] = t;
        selves[n++] = p;
        p = t->ToBase(p);
    }
    // For C deriving from B deriving from A, the chain holds C, B, A and n is 3, so the indices
    // run 2, 1, 0 and the fields come out as A's, B's, C's.
    while (n-- > 0)
        for (const FieldInfo& f : chain[n]->_fields) fn(f, selves[n]);
}

bool EnumInfo::TryParse(std::string_view text, long long& out) const {
    for (auto& [n, v] : values) {
        if (n == text) {
            out = v;
            return true;
        }
    }
    return false;
}

// When several names share a value, the earliest in the table wins.
const std::string* EnumInfo::NameOf(long long value) const {
    for (auto& [n, v] : values)
        if (v == value) return &n;
    return nullptr;
}

TypeRegistry& TypeRegistry::Shared() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo* TypeRegistry::Add(std::string name, std::type_index type, TypeKind kind, std::type_index base,
                            const char* description) {
    if (_byType.count(type)) return nullptr;  // registered before: the builder ignores additions
    if (_byName.count(name)) {
        Log::Error("TypeRegistry: the name \"" + name + "\" is already taken by another type");
        return nullptr;
    }
    auto info = std::make_unique<TypeInfo>(name, type, kind);
    info->_description = description;
    // A type passed as its own base is a root, which is how RegisterRecord and RegisterType call
    // this.
    if (base != type) {
        auto it = _byType.find(base);
        if (it == _byType.end())
            Log::Error("TypeRegistry: " + name +
                       " is registered before its base type; base fields are missing");
        else
            info->_base = it->second;
    }
    // Taken before the move empties `info`; the address survives growth of `_types`, which holds
    // pointers, so both maps and derived types can keep it.
    TypeInfo* raw = info.get();
    _types.push_back(std::move(info));
    _byName[std::move(name)] = raw;
    _byType.emplace(type, raw);
    return raw;
}

void TypeRegistry::AddEnum(std::string name, std::type_index type,
                           std::vector<std::pair<std::string, long long>> values, bool flags) {
    // Repeats are normal, since each field holding the enumeration registers its table again; the
    // first table stays.
    if (_enumsByType.count(type)) return;
    auto info = std::make_unique<EnumInfo>();
    info->name = std::move(name);
    info->type = type;
    info->values = std::move(values);
    info->flags = flags;
    _enumsByType.emplace(type, info.get());
    _enums.push_back(std::move(info));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    auto it = _enumsByType.find(type);
    return it == _enumsByType.end() ? nullptr : it->second;
}

std::string TypeRegistry::NameOf(std::type_index type) const {
    if (const TypeInfo* t = Find(type)) return t->Name();
    if (const EnumInfo* e = FindEnum(type)) return e->name;
    return type.name();
}

}  // namespace engine
