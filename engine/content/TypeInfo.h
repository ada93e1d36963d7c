#pragma once
// What the registry knows about one type: its name, kind, base, authored fields and the no-argument
// methods authored events may call. Pointers to instances travel as void* to exactly this type; Base()
// converts them to the base type, so fields and methods registered on a base work on derived types.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/Json.h"

namespace engine {

class Component;
class DataAsset;
class GameObject;
class ReadContext;
class WriteContext;

enum class TypeKind { Component, DataAsset, Record, Other };

/// What an authored field holds, as content writes it.
// GCC's -Wshadow takes the enumerators Vector2..Vector4 for declarations of the maths types of the same
// names, though a scoped enumerator is only ever named as FieldKind::Vector2.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#endif
enum class FieldKind {
    Bool,
    Int,
    Unsigned,
    Float,
    String,
    Enum,    // one name of `type`
    Flags,   // a list of names of `type`
    Layer,   // one layer: a name of the content's layer table or a number 0..31
    Layers,  // a list of layers (names or numbers 0..31)
    Vector2,
    Vector3,
    Vector4,
    Rotation,  // Euler degrees
    Color,
    Gradient,
    Event,      // calls of no-argument methods
    Path,       // a file under the content folder; `detail` says what it holds
    Prefab,     // a prefab identifier
    Object,     // "Path/To/Object" inside the same file
    Reference,  // a component or interface of `type` on an object inside the same file
    Asset,      // a data-asset identifier of `type`
    Record,     // a nested object with the fields of `type`
    List,       // a list of `element`
};
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

/// A field's kind with the type it names (enum, record, reference or asset) or its element (list).
struct FieldType {
    FieldKind kind;
    std::type_index type = typeid(void);
    const FieldType* element = nullptr;
    const char* detail = nullptr;
};

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    /// What the field does, for a designer (the reference, the schema, editor tooltips); may be empty.
    std::string description;
    /// The unit its numbers are in ("s", "units/s", "deg"); empty when it has none.
    std::string unit;
    /// A number field (or each number of a list field) must lie in min..max: content outside is refused
    /// and the field keeps its value. Counts get limits so that a typo cannot allocate gigabytes.
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    /// A string naming a scene, which must be in the build list.
    bool sceneName = false;
    bool HasLimits() const {
        return min > -std::numeric_limits<double>::infinity() ||
               max < std::numeric_limits<double>::infinity();
    }
    /// Reads `value` into the field of `self`; problems go to the context, the field keeps its value.
    std::function<void(void* self, const Json& value, ReadContext& ctx)> read;
    std::function<void(const void* self, Json& out, WriteContext& ctx)> write;
};

struct MethodInfo {
    std::string name;
    std::function<void(void* self)> call;
};

class TypeInfo {
public:
    TypeInfo(std::string name, std::type_index type, TypeKind kind)
        : _name(std::move(name)), _type(type), _kind(kind) {}

    const std::string& Name() const { return _name; }
    std::type_index Type() const { return _type; }
    TypeKind Kind() const { return _kind; }
    /// What the type is for, for a designer; may be empty.
    const std::string& Description() const { return _description; }
    /// The registered base type, or nullptr.
    const TypeInfo* Base() const { return _base; }
    /// True if this is `other` or derives from it.
    bool IsA(const TypeInfo& other) const;

    /// Fields declared on this type itself (not its bases), in registration order.
    const std::vector<FieldInfo>& OwnFields() const { return _fields; }
    /// Methods declared on this type itself (not its bases), in registration order.
    const std::vector<MethodInfo>& OwnMethods() const { return _methods; }
    /// The field `name` on this type or a base; `self` is adjusted to that type. nullptr if none.
    const FieldInfo* FindField(std::string_view name, const void*& self) const;
    /// The method `name` on this type or a base; `self` is adjusted to that type. nullptr if none.
    const MethodInfo* FindMethod(std::string_view name, void*& self) const;
    /// Calls fn(field, selfOfThatType) for every field, base fields first.
    void ForEachField(const void* self, const std::function<void(const FieldInfo&, const void*)>& fn) const;

    /// Component types: adds a new instance to `object` (nullptr for abstract types).
    Component* AddTo(GameObject& object) const { return _addTo ? _addTo(object) : nullptr; }
    bool CanCreate() const { return _addTo || _createAsset; }
    /// Component types: `c` as a pointer to this type, or nullptr if it is not one.
    void* FromComponent(Component* c) const { return _fromComponent ? _fromComponent(c) : nullptr; }
    /// Data asset types: a new instance (nullptr for abstract types).
    std::unique_ptr<DataAsset> CreateAsset() const { return _createAsset ? _createAsset() : nullptr; }
    void* FromAsset(DataAsset* a) const { return _fromAsset ? _fromAsset(a) : nullptr; }
    /// A pointer to this type converted to its base type.
    const void* ToBase(const void* self) const { return _toBase ? _toBase(const_cast<void*>(self)) : self; }
    void* ToBase(void* self) const { return _toBase ? _toBase(self) : self; }
    /// A default-constructed instance (a pointer to exactly this type), or nullptr when the type is
    /// abstract or has no default constructor. Its fields hold the defaults content starts from.
    std::shared_ptr<void> MakeDefault() const { return _makeDefault ? _makeDefault() : nullptr; }
    bool CanMakeDefault() const { return _makeDefault != nullptr; }
    /// True when this type or a base registered a check of whole values (TypeBuilder::Check).
    bool HasChecks() const;
    /// Runs the checks of the bases, then this type's own, on `self` (a pointer to exactly this type).
    void RunChecks(const void* self, ReadContext& ctx) const;

private:
    friend class TypeRegistry;
    template <class T>
    friend class TypeBuilder;

    std::string _name;
    std::type_index _type;
    TypeKind _kind;
    std::string _description;
    const TypeInfo* _base = nullptr;
    std::vector<FieldInfo> _fields;
    std::vector<MethodInfo> _methods;
    Component* (*_addTo)(GameObject&) = nullptr;
    void* (*_fromComponent)(Component*) = nullptr;
    std::unique_ptr<DataAsset> (*_createAsset)() = nullptr;
    void* (*_fromAsset)(DataAsset*) = nullptr;
    void* (*_toBase)(void*) = nullptr;
    std::shared_ptr<void> (*_makeDefault)() = nullptr;
    std::function<void(const void* self, ReadContext& ctx)> _check;
};

/// An enumeration written by name.
struct EnumInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<std::pair<std::string, long long>> values;
    /// A flag set: values combine bit by bit and are written as a list of names.
    bool flags = false;

    bool TryParse(std::string_view text, long long& out) const;
    /// The name of `value`, or nullptr when it has none.
    const std::string* NameOf(long long value) const;
};

}  // namespace engine
