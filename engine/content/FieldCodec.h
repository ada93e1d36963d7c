/*
 * Picks, at compile time, how a C++ field type is read from JSON, written back and described as a
 * FieldType. Plain overloads serve the basic values, while the templates sort the remaining types
 * into branches and hand enums, assets, references and records to the context. Lists call the same
 * functions again for their elements, so nesting follows from the type. The read, write and
 * describe chains have to agree on the branch a type falls into. Component references are only
 * queued while reading and filled in through a callback, so the value being read into must stay at
 * its address until the tree is resolved.
 */
#pragma once
// Reading and writing one field value as JSON, chosen by the field's C++ type. TypeBuilder uses these;
// new value kinds add an overload pair here and a case in FieldTypeOf. ReadValue returns false (after
// reporting the problem to the context) when the JSON does not fit; the value is then left as it was.
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/content/ContentPath.h"
#include "engine/content/Json.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeInfo.h"
#include "engine/content/WriteContext.h"
#include "engine/core/Color.h"
#include "engine/core/EnumTable.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectLayer.h"

namespace engine {

// Forward declarations are enough for the overloads, which take these types by reference or
// pointer. The pointer branches of the templates cast between them, so code that instantiates
// those branches needs the full definitions.
class AuthoredEvent;
class Component;
class DataAsset;
class GameObject;
class Prefab;
struct Gradient;

// For an exact type match a plain overload beats the template further down, so these types do not
// reach its branches.
bool ReadValue(bool& out, const Json& j, ReadContext& ctx);
bool ReadValue(int& out, const Json& j, ReadContext& ctx);
bool ReadValue(uint32_t& out, const Json& j, ReadContext& ctx);
bool ReadValue(uint64_t& out, const Json& j, ReadContext& ctx);
bool ReadValue(float& out, const Json& j, ReadContext& ctx);
bool ReadValue(double& out, const Json& j, ReadContext& ctx);
bool ReadValue(std::string& out, const Json& j, ReadContext& ctx);
bool ReadValue(Vector2& out, const Json& j, ReadContext& ctx);
bool ReadValue(Vector3& out, const Json& j, ReadContext& ctx);
bool ReadValue(Vector4& out, const Json& j, ReadContext& ctx);
bool ReadValue(Quaternion& out, const Json& j, ReadContext& ctx);  // Euler degrees [x, y, z]
bool ReadValue(Color& out, const Json& j, ReadContext& ctx);       // [r, g, b, a] or "#RRGGBB(AA)"
bool ReadValue(Gradient& out, const Json& j, ReadContext& ctx);
/// A list of layers by name or number ["Ball", 5], "All", or the legacy bit value (an integer).
bool ReadValue(LayerMask& out, const Json& j, ReadContext& ctx);
/// A layer name of the content's table or a number 0..31.
bool ReadValue(ObjectLayer& out, const Json& j, ReadContext& ctx);
bool ReadValue(AuthoredEvent& out, const Json& j, ReadContext& ctx);
// Prefab and GameObject pointers have their own overloads, which keeps them out of the template's
// pointer branch, where they would be handled as an asset or a component.
bool ReadValue(Prefab*& out, const Json& j, ReadContext& ctx);  // prefab identifier or null
bool ReadValue(GameObject*& out, const Json& j, ReadContext& ctx);
bool ReadValue(Ref<GameObject>& out, const Json& j, ReadContext& ctx);
/// A content path: the named file must exist under the content folder.
bool ReadContentPath(std::string& out, const Json& j, ReadContext& ctx, const char* kind);

void WriteValue(const bool& v, Json& out, WriteContext& ctx);
void WriteValue(const int& v, Json& out, WriteContext& ctx);
void WriteValue(const uint32_t& v, Json& out, WriteContext& ctx);
void WriteValue(const uint64_t& v, Json& out, WriteContext& ctx);
void WriteValue(const float& v, Json& out, WriteContext& ctx);
void WriteValue(const double& v, Json& out, WriteContext& ctx);
void WriteValue(const std::string& v, Json& out, WriteContext& ctx);
void WriteValue(const Vector2& v, Json& out, WriteContext& ctx);
void WriteValue(const Vector3& v, Json& out, WriteContext& ctx);
void WriteValue(const Vector4& v, Json& out, WriteContext& ctx);
void WriteValue(const Quaternion& v, Json& out, WriteContext& ctx);
void WriteValue(const Color& v, Json& out, WriteContext& ctx);
void WriteValue(const Gradient& v, Json& out, WriteContext& ctx);
void WriteValue(const LayerMask& v, Json& out, WriteContext& ctx);
void WriteValue(const ObjectLayer& v, Json& out, WriteContext& ctx);
void WriteValue(const AuthoredEvent& v, Json& out, WriteContext& ctx);
// The const stands after the star because the template's const V& becomes Prefab* const& for V =
// Prefab*. With const Prefab* the types would differ and the template would win the call.
void WriteValue(Prefab* const& v, Json& out, WriteContext& ctx);
void WriteValue(GameObject* const& v, Json& out, WriteContext& ctx);
void WriteValue(const Ref<GameObject>& v, Json& out, WriteContext& ctx);
void WriteString(const std::string& v, Json& out);

namespace detail {
template <class T>
struct IsVector : std::false_type {};
// Matches a vector with any allocator, not just the default one.
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
// Target gives the templates the type inside the Ref, which they need for the cast and for the
// type name.
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsContentPath : std::false_type {};
template <class Tag>
struct IsContentPath<ContentPath<Tag>> : std::true_type {};
// Only the type of the argument matters, so a default-made path will do, as in MakeFieldType.
template <class Tag>
constexpr const char* ContentKind(const ContentPath<Tag>&) {
    // Any tag not tested here is called "font", so a new tag needs its own branch before the last
    // else.
    if constexpr (std::is_same_v<Tag, TextureTag>)
        return "texture";
    else if constexpr (std::is_same_v<Tag, SpriteTag>)
        return "sprite";
    else if constexpr (std::is_same_v<Tag, AudioClipTag>)
        return "audio clip";
    else
        return "font";
}

// Declared ahead because the two functions need each other: FieldTypeOf calls this one, and its
// list case calls FieldTypeOf for the element type.
template <class V>
FieldType MakeFieldType();
}  // namespace detail

/// The kind of a field of C++ type V, made once per type.
template <class V>
const FieldType& FieldTypeOf() {
    // A function-local static is built on first use and keeps its address, so a list's type can
    // point at its element's type. For vector<vector<int>> the chain is List, List, Int.
    static const FieldType type = detail::MakeFieldType<V>();
    return type;
}

/// Enumerations, vectors, component/interface/asset pointers, Ref<T> and registered records.
template <class V>
bool ReadValue(V& out, const Json& j, ReadContext& ctx) {
    // The context works with enums as long long, whatever their underlying type. The cast back
    // happens only after a successful read, so a failure leaves out alone.
    if constexpr (std::is_enum_v<V>) {
        long long v = 0;
        if (!ctx.ReadEnum(typeid(V), j, v)) return false;
        out = static_cast<V>(v);
        return true;
    } else if constexpr (detail::IsVector<V>::value) {
        size_t n = 0;
        if (!ctx.ArraySize(j, n)) return false;
        // Sized once: deferred references keep pointers to the elements until the tree is resolved.
        out.clear();
        // Resizing after the clear gives fresh elements, so nothing of the old contents shows
        // through.
        out.resize(n);
        for (size_t i = 0; i < n; ++i) {
            ReadContext::Scope scope(ctx, i);
            // The element's result is not checked, so one bad element does not stop the rest from
            // being read. [1, "x", 3] read into a vector<int> gives three elements, the middle one
            // still 0.
            ReadValue(out[i], ReadContext::Element(j, i), ctx);
        }
        return true;
    } else if constexpr (detail::IsContentPath<V>::value) {
        return ReadContentPath(out.path, j, ctx, detail::ContentKind(out));
    } else if constexpr (std::is_pointer_v<V>) {
        using T = std::remove_cv_t<std::remove_pointer_t<V>>;
        // Assets are looked up at once, unlike components, which may only be connected when the
        // whole tree is resolved.
        if constexpr (std::is_base_of_v<DataAsset, T>) {
            DataAsset* asset = nullptr;
            if (!ctx.ReadAsset(j, asset)) return false;
            // A successful read without an asset means the field is deliberately empty, so this is
            // no error.
            if (!asset) {
                out = nullptr;
                return true;
            }
            auto* typed = dynamic_cast<T*>(asset);
            // The context hands back a plain DataAsset, so the check against T has to be made and
            // reported here. The field keeps its former value.
            if (!typed) {
                ctx.ReportWrongAssetType(*asset, typeid(T));
                return false;
            }
            out = typed;
            return true;
        } else {
            static_assert(std::is_polymorphic_v<T>,
                          "pointer fields must point to components, interfaces or assets");
            // Cleared now because the callback may run much later. Until then, or if the component
            // turns out to have the wrong type, the field is null rather than stale.
            out = nullptr;
            return ctx.DeferComponent(
                j,
                [&out](Component* c) {
                    // The cast is dynamic so that T can also be an interface unrelated to
                    // Component by inheritance. The returned bool tells the context whether the
                    // component fitted.
                    auto* t = dynamic_cast<T*>(c);
                    if (t) out = t;
                    return t != nullptr;
                },
                ctx.TypeName(typeid(T)));
        }
    } else if constexpr (detail::IsRef<V>::value) {
        using T = typename detail::IsRef<V>::Target;
        // Same steps as for a raw pointer: empty the Ref first, then let the callback fill it
        // through the captured reference.
        out.Reset();
        return ctx.DeferComponent(
            j,
            [&out](Component* c) {
                auto* t = dynamic_cast<T*>(c);
                if (t) out = Ref<T>(t);
                return t != nullptr;
            },
            ctx.TypeName(typeid(T)));
    } else {
        // Whatever is left must be a class, read as a record by its type id. A field of type
        // short, for instance, stops the build here.
        static_assert(std::is_class_v<V>, "unsupported field type");
        return ctx.ReadRecord(typeid(V), &out, j);
    }
}

// Tests the types in the same order as ReadValue, so a value is written by the counterpart of the
// branch that reads it.
template <class V>
void WriteValue(const V& v, Json& out, WriteContext& ctx) {
    if constexpr (std::is_enum_v<V>) {
        ctx.WriteEnum(typeid(V), static_cast<long long>(v), out);
    } else if constexpr (detail::IsVector<V>::value) {
        // Done before the loop, so it also happens for a vector without elements.
        WriteContext::MakeArray(out);
        for (const auto& e : v) WriteValue(e, WriteContext::Append(out), ctx);
    } else if constexpr (detail::IsContentPath<V>::value) {
        // An empty path is written as null, not as an empty string.
        if (v.Empty())
            WriteContext::SetNull(out);
        else
            WriteString(v.path, out);
    } else if constexpr (std::is_pointer_v<V>) {
        using T = std::remove_cv_t<std::remove_pointer_t<V>>;
        // Components and interfaces are cast to Component first, since the context takes that
        // type. Casting a null pointer gives null, so an unset field passes through as null.
        if constexpr (std::is_base_of_v<DataAsset, T>)
            ctx.WriteAssetRef(v, out);
        else
            ctx.WriteComponentRef(dynamic_cast<const Component*>(v), out);
    } else if constexpr (detail::IsRef<V>::value) {
        ctx.WriteComponentRef(dynamic_cast<const Component*>(v.Get()), out);
    } else {
        // The address goes out untyped, and the type id beside it tells the context what it points
        // to.
        ctx.WriteRecord(typeid(V), &v, out);
    }
}

namespace detail {
// Exact types are tested before the general groups. Prefab* is also a pointer and Ref<GameObject>
// also a Ref, so testing those groups first would describe both as plain references. Types of
// different width share a kind: uint32_t and uint64_t are both Unsigned, float and double both
// Float.
template <class V>
FieldType MakeFieldType() {
    if constexpr (std::is_same_v<V, bool>)
        return {FieldKind::Bool};
    else if constexpr (std::is_same_v<V, int>)
        return {FieldKind::Int};
    else if constexpr (std::is_same_v<V, uint32_t> || std::is_same_v<V, uint64_t>)
        return {FieldKind::Unsigned};
    else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>)
        return {FieldKind::Float};
    else if constexpr (std::is_same_v<V, std::string>)
        return {FieldKind::String};
    else if constexpr (std::is_same_v<V, Vector2>)
        return {FieldKind::Vector2};
    else if constexpr (std::is_same_v<V, Vector3>)
        return {FieldKind::Vector3};
    else if constexpr (std::is_same_v<V, Vector4>)
        return {FieldKind::Vector4};
    else if constexpr (std::is_same_v<V, Quaternion>)
        return {FieldKind::Rotation};
    else if constexpr (std::is_same_v<V, Color>)
        return {FieldKind::Color};
    else if constexpr (std::is_same_v<V, Gradient>)
        return {FieldKind::Gradient};
    else if constexpr (std::is_same_v<V, LayerMask>)
        return {FieldKind::Layers};
    else if constexpr (std::is_same_v<V, ObjectLayer>)
        return {FieldKind::Layer};
    else if constexpr (std::is_same_v<V, AuthoredEvent>)
        return {FieldKind::Event};
    else if constexpr (std::is_same_v<V, Prefab*>)
        return {FieldKind::Prefab};
    else if constexpr (std::is_same_v<V, GameObject*> || std::is_same_v<V, Ref<GameObject>>)
        return {FieldKind::Object};
    else if constexpr (std::is_enum_v<V>) {
        bool flags = false;
        // An enum without a name table must still compile, so the table is only touched when there
        // is one. Without it the kind stays Enum.
        if constexpr (HasNameTable<V>) flags = NameTable(V{}).IsFlags();
        return {flags ? FieldKind::Flags : FieldKind::Enum, typeid(V)};
    } else if constexpr (IsVector<V>::value)
        return {FieldKind::List, typeid(void), &FieldTypeOf<typename V::value_type>()};
    else if constexpr (IsContentPath<V>::value)
        return {FieldKind::Path, typeid(void), nullptr, ContentKind(V{})};
    else if constexpr (std::is_pointer_v<V>) {
        using T = std::remove_cv_t<std::remove_pointer_t<V>>;
        // The type id is that of the pointed-to class, not of the pointer, matching what ReadValue
        // passes when it reports a wrong type.
        return {std::is_base_of_v<DataAsset, T> ? FieldKind::Asset : FieldKind::Reference, typeid(T)};
    } else if constexpr (IsRef<V>::value)
        return {FieldKind::Reference, typeid(typename IsRef<V>::Target)};
    else
        return {FieldKind::Record, typeid(V)};
}
}  // namespace detail

}  // namespace engine
