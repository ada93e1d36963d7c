#pragma once
// The reference a designer writes content from, read out of the registry: every registered component,
// data asset, record and scene-object type with its fields, their kinds and their defaults (the values
// of a default-constructed instance, as JSON), and every enumeration with its names. `ballstream types`
// prints it; docs/content-reference.md is its Markdown form.
#include <string>
#include <string_view>

#include "engine/content/Json.h"

namespace engine {

class LayerTable;
class TypeInfo;
class TypeRegistry;
struct FieldType;

class TypeReference {
public:
    /// "float", "enum Ease", "list of record Feedback", "reference to AudioSource", ...
    static std::string DescribeKind(const FieldType& type, const TypeRegistry& registry);
    /// Every type and enumeration as plain text, grouped by kind and sorted by name.
    static std::string Text(const TypeRegistry& registry);
    /// One type with the fields of its bases, or one enumeration, as plain text; false when `name`
    /// names neither.
    static bool TextOf(const TypeRegistry& registry, std::string_view name, std::string& out);
    /// The whole reference as a Markdown page; with `layers`, the layer table's names too.
    static std::string Markdown(const TypeRegistry& registry, const LayerTable* layers = nullptr);
    /// The fields of `type` (its bases' too) as a default-constructed instance holds them, as JSON; an
    /// abstract type's as the first type deriving from it that can be made has them. False when no
    /// such instance can be made. With `layers`, layers are written by name.
    static bool Defaults(const TypeInfo& type, const TypeRegistry& registry, Json& out,
                         const LayerTable* layers = nullptr);
};

}  // namespace engine
