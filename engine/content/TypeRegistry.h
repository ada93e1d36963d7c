#pragma once
// The field registry: every component, data-asset and record type registers, once, its authored fields
// by name and the no-argument methods authored events may call. Scenes, prefabs and data assets are
// read through it, any object tree is written back as JSON through it, and `ballstream types` prints
// what it holds (docs/content-reference.md is that output).
//
// Adding a component: declare it with a static Register in its own header, define Register at the
// bottom of its own .cpp, and add one line to its module's list (RegisterPhysicsTypes.cpp, ...).
//
//   // Spinner.h
//   class TypeRegistry;
//   class Spinner : public Component {
//   public:
//       float speed = 90.0f;
//       Vector3 axis{0, 0, 1};
//       void Reverse();            // authored events may call it
//       static void Register(TypeRegistry& registry);
//   };
//
//   // Spinner.cpp, at the bottom
//   void Spinner::Register(TypeRegistry& r) {
//       r.RegisterComponent<Spinner>("Spinner", "Turns its object at a steady speed.")
//           .BS_FIELD(speed, "How fast it turns; negative turns the other way.", "deg/s")
//           .BS_FIELD(axis, "The axis it turns about, in its own space.")
//           .BS_METHOD(Reverse);
//   }
//
//   // the module's list
//   Spinner::Register(r);
//
// The type's description says what it is for; a field's says what it does for a designer (not its
// name again), and its unit what its numbers count: "s", "units" (world units), "units/s", "deg",
// "deg/s", "px" (canvas pixels), "0..1" for a fraction. They are shown by `ballstream types`, the
// reference, the JSON Schema editors read and the inspector's tooltips. Then regenerate the reference
// and the schema (a test fails while either is stale):
//   build/app/ballstream types --markdown > docs/content-reference.md
//   build/app/ballstream types --json-schema > docs/schema/content.schema.json
//
// BS_FIELD(member) registers the member under its own name; .Field("name", &T::member) names it
// otherwise (when the member's name is taken in content, say), and .Property("name", getter, setter)
// goes through accessors. Derived types pass their registered base: RegisterComponent<T, Base>("T").
//
// A field's kind follows from the member's type: bool, int, unsigned (uint32_t, uint64_t), float,
// double, std::string, enumerations (written by name; a flag set as a list of names), ObjectLayer (a
// name of the content's layers.json or a number), LayerMask (a list of those), Vector2/3/4,
// Quaternion (Euler degrees), Color, Gradient, AuthoredEvent, TexturePath/SpritePath/AudioClipPath/
// FontPath (content paths), Prefab* (prefab identifier),
// GameObject* and component or interface pointers, raw or Ref<T> ("Path/To/Object" or
// "Path/To/Object#TypeName", inside the same file), data-asset pointers (asset identifier), registered
// records (nested JSON objects), and std::vector of any of these. An enumeration field registers the
// enumeration's name table (engine/core/EnumTable.h) along with it.
//
// Register a base type before the types derived from it: derived types inherit its fields and
// methods. Registering a type a second time changes nothing (the returned builder ignores additions),
// so each module's Register...Types function may be called more than once.
//
// Registration runs through explicit functions (each module's list, called from the layers' own),
// never static initialisers, which the linker drops from static libraries. The registry is process-wide
// type metadata, like RTTI: TypeRegistry::Shared() is the one loaders use unless given another.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/content/DataAsset.h"
#include "engine/content/FieldCodec.h"
#include "engine/content/FieldMacros.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/EnumTable.h"

namespace engine {

class TypeRegistry;

template <class T>
class TypeBuilder {
public:
    /// `info` is nullptr when the type was registered before: additions are then ignored.
    TypeBuilder(TypeInfo* info, TypeRegistry& registry) : _info(info), _registry(&registry) {}

    /// An authored field stored in a data member; `description` says what it does for a designer and
    /// `unit` what its numbers count ("s", "units/s", "deg"; empty when none).
    template <class V, class C>
    TypeBuilder& Field(std::string name, V C::*member, const char* description = "", const char* unit = "") {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the type or a base of it");
        if (!_info) return *this;
        RegisterValueTypes<V>();
        FieldInfo f;
        f.name = std::move(name);
        f.type = &FieldTypeOf<V>();
        f.description = description;
        f.unit = unit;
        f.read = [member](void* self, const Json& j, ReadContext& ctx) {
            ReadValue(static_cast<T*>(self)->*member, j, ctx);
        };
        f.write = [member](const void* self, Json& out, WriteContext& ctx) {
            WriteValue(static_cast<const T*>(self)->*member, out, ctx);
        };
        _info->_fields.push_back(std::move(f));
        return *this;
    }

    /// An authored field read and written through a getter and a setter (values only, no references).
    template <class G, class S>
    TypeBuilder& Property(std::string name, G getter, S setter, const char* description = "",
                          const char* unit = "") {
        using V = std::decay_t<std::invoke_result_t<G, const T&>>;
        if (!_info) return *this;
        RegisterValueTypes<V>();
        FieldInfo f;
        f.name = std::move(name);
        f.type = &FieldTypeOf<V>();
        f.description = description;
        f.unit = unit;
        f.read = [getter, setter](void* self, const Json& j, ReadContext& ctx) {
            T& t = *static_cast<T*>(self);
            V v = std::invoke(getter, std::as_const(t));
            if (ReadValue(v, j, ctx)) std::invoke(setter, t, v);
        };
        f.write = [getter](const void* self, Json& out, WriteContext& ctx) {
            V v = std::invoke(getter, *static_cast<const T*>(self));
            WriteValue(v, out, ctx);
        };
        _info->_fields.push_back(std::move(f));
        return *this;
    }

    /// A no-argument method that authored events may call by name.
    template <class C>
    TypeBuilder& Method(std::string name, void (C::*method)()) {
        static_assert(std::is_base_of_v<C, T>, "the method must belong to the type or a base of it");
        if (!_info) return *this;
        _info->_methods.push_back(
            MethodInfo{std::move(name), [method](void* self) { (static_cast<T*>(self)->*method)(); }});
        return *this;
    }

    /// BS_FIELD and BS_METHOD: `memberOf` yields the member pointer for the type it is given.
    template <class MemberOf>
    requires std::is_invocable_v<MemberOf, std::type_identity<T>> TypeBuilder& Field(
        std::string name, MemberOf memberOf, const char* description = "", const char* unit = "") {
        return Field(std::move(name), memberOf(std::type_identity<T>{}), description, unit);
    }
    template <class MemberOf>
    requires std::is_invocable_v<MemberOf, std::type_identity<T>> TypeBuilder& Method(std::string name,
                                                                                      MemberOf memberOf) {
        return Method(std::move(name), memberOf(std::type_identity<T>{}));
    }

    /// Limits of the field registered last (a number, or each number of a list): content outside
    /// them is refused with the field's path and keeps the default. Every count needs a Max.
    TypeBuilder& Min(double min) {
        if (_info && !_info->_fields.empty()) _info->_fields.back().min = min;
        return *this;
    }
    TypeBuilder& Max(double max) {
        if (_info && !_info->_fields.empty()) _info->_fields.back().max = max;
        return *this;
    }
    TypeBuilder& Range(double min, double max) { return Min(min).Max(max); }
    /// The string field registered last names a scene: it must be one of the build list.
    TypeBuilder& SceneName() {
        if (_info && !_info->_fields.empty()) _info->_fields.back().sceneName = true;
        return *this;
    }
    /// A check of whole values of this type, for what single fields cannot tell (a state named by one
    /// field must be listed in another). It runs once the file holding the value is read and its
    /// references resolved, at every load and in check-content alike, and reports through the context,
    /// which stands at the value's path: ReadContext::Scope(ctx, "field") then ctx.Error(...).
    TypeBuilder& Check(std::function<void(const T&, ReadContext&)> check) {
        if (_info)
            _info->_check = [check = std::move(check)](const void* self, ReadContext& ctx) {
                check(*static_cast<const T*>(self), ctx);
            };
        return *this;
    }

    /// For types that cannot be default-constructed on their own (a GameObject lives in an engine):
    /// `make` returns an instance whose fields hold the defaults the reference shows.
    TypeBuilder& Defaults(std::shared_ptr<void> (*make)()) {
        if (_info) _info->_makeDefault = make;
        return *this;
    }

    const TypeInfo* Info() const { return _info; }

private:
    /// Enumerations with a name table are registered with the first field that holds them.
    template <class V>
    void RegisterValueTypes();

    TypeInfo* _info;
    TypeRegistry* _registry;
};

class TypeRegistry {
public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    /// The process-wide registry that RegisterEngineTypes and the layers' functions fill.
    static TypeRegistry& Shared();

    /// A component type; `Base` is its registered base (Component by default).
    template <class T, class Base = Component>
    TypeBuilder<T> RegisterComponent(std::string name, const char* description = "") {
        static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<Base, T>);
        TypeInfo* info = Add(std::move(name), typeid(T), TypeKind::Component, typeid(Base), description);
        if (info) {
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                info->_addTo = [](GameObject& g) -> Component* { return g.AddComponent<T>(); };
            info->_fromComponent = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
            SetMakeDefault<T>(*info);
            if constexpr (!std::is_same_v<T, Base>)
                info->_toBase = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
        }
        return TypeBuilder<T>(info, *this);
    }

    /// A data-asset type; `Base` is its registered base (DataAsset by default).
    template <class T, class Base = DataAsset>
    TypeBuilder<T> RegisterAsset(std::string name, const char* description = "") {
        static_assert(std::is_base_of_v<DataAsset, T> && std::is_base_of_v<Base, T>);
        TypeInfo* info = Add(std::move(name), typeid(T), TypeKind::DataAsset, typeid(Base), description);
        if (info) {
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                info->_createAsset = []() -> std::unique_ptr<DataAsset> { return std::make_unique<T>(); };
            info->_fromAsset = [](DataAsset* a) -> void* { return dynamic_cast<T*>(a); };
            SetMakeDefault<T>(*info);
            if constexpr (!std::is_same_v<T, Base>)
                info->_toBase = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
        }
        return TypeBuilder<T>(info, *this);
    }

    /// A plain value type written as a nested JSON object (a struct field of a component or asset).
    template <class T>
    TypeBuilder<T> RegisterRecord(std::string name, const char* description = "") {
        TypeInfo* info = Add(std::move(name), typeid(T), TypeKind::Record, typeid(T), description);
        if (info) SetMakeDefault<T>(*info);
        return TypeBuilder<T>(info, *this);
    }

    /// Any other type whose fields are read and written by name (GameObject, Transform).
    template <class T>
    TypeBuilder<T> RegisterType(std::string name, const char* description = "") {
        return TypeBuilder<T>(Add(std::move(name), typeid(T), TypeKind::Other, typeid(T), description),
                              *this);
    }

    /// An enumeration written by the names of its table (fields register theirs on their own).
    template <HasNameTable E>
    void RegisterEnum() {
        RegisterEnum(NameTable(E{}));
    }
    template <class E>
    void RegisterEnum(const EnumTable<E>& table) {
        std::vector<std::pair<std::string, long long>> list;
        for (const auto& e : table.Entries()) list.emplace_back(e.name, static_cast<long long>(e.value));
        AddEnum(table.Name(), typeid(E), std::move(list), table.IsFlags());
    }
    /// An enumeration written by the names given (for types without a table of their own).
    template <class E>
    void RegisterEnum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
        static_assert(std::is_enum_v<E>);
        std::vector<std::pair<std::string, long long>> list;
        for (auto& [n, v] : values) list.emplace_back(n, static_cast<long long>(v));
        AddEnum(std::move(name), typeid(E), std::move(list), false);
    }

    /// A type by its registered name, or nullptr.
    const TypeInfo* Find(std::string_view name) const;
    /// A type by its C++ type, or nullptr.
    const TypeInfo* Find(std::type_index type) const;
    /// The registered type of a component's dynamic type, or nullptr when it has none.
    const TypeInfo* TypeOf(const Component& c) const { return Find(typeid(c)); }
    const TypeInfo* TypeOf(const DataAsset& a) const { return Find(typeid(a)); }
    const EnumInfo* FindEnum(std::type_index type) const;
    /// Every registered enumeration, in registration order.
    const std::vector<std::unique_ptr<EnumInfo>>& Enums() const { return _enums; }
    /// The registered name of a type, or its C++ name when it is not registered (for messages).
    std::string NameOf(std::type_index type) const;
    /// Every registered type, in registration order.
    const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return _types; }

private:
    TypeInfo* Add(std::string name, std::type_index type, TypeKind kind, std::type_index base,
                  const char* description);
    void AddEnum(std::string name, std::type_index type,
                 std::vector<std::pair<std::string, long long>> values, bool flags);
    template <class T>
    static void SetMakeDefault(TypeInfo& info) {
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info._makeDefault = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
    }

    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::unordered_map<std::string, TypeInfo*> _byName;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
    std::vector<std::unique_ptr<EnumInfo>> _enums;
    std::unordered_map<std::type_index, EnumInfo*> _enumsByType;
};

template <class T>
template <class V>
void TypeBuilder<T>::RegisterValueTypes() {
    if constexpr (HasNameTable<V>)
        _registry->RegisterEnum(NameTable(V{}));
    else if constexpr (detail::IsVector<V>::value)
        RegisterValueTypes<typename V::value_type>();
}

}  // namespace engine
