#include "engine/content/TypeReference.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/content/DataAsset.h"
#include "engine/content/LayerTable.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/WriteContext.h"
#include "engine/core/Component.h"

namespace engine {

namespace {

// A pointer or list element may name a type the registry does not hold (an interface): its C++ name,
// without the layers' namespaces, is what a designer recognises.
std::string ReadableName(std::type_index type, const TypeRegistry& registry) {
    if (const TypeInfo* t = registry.Find(type)) return t->Name();
    if (const EnumInfo* e = registry.FindEnum(type)) return e->name;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    for (const char* ns : {"engine::", "kit::", "game::"})
        for (size_t at; (at = name.find(ns)) != std::string::npos;)
            name.erase(at, std::char_traits<char>::length(ns));
    return name;
}

// JSON on one line with a space after each comma and colon, as people write it.
std::string OneLine(const Json& j) {
    if (j.is_array()) {
        std::string out = "[";
        for (size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + OneLine(j[i]);
        return out + "]";
    }
    if (j.is_object()) {
        std::string out = "{";
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            out += (first ? "" : ", ") + Json(it.key()).dump() + ": " + OneLine(it.value());
            first = false;
        }
        return out + "}";
    }
    return j.dump();
}

struct Row {
    std::string name;
    std::string kind;
    std::string value;
    std::string description;
};

struct Group {
    const TypeInfo* owner;
    std::vector<Row> rows;
};

const char* KindTitle(TypeKind kind) {
    switch (kind) {
        case TypeKind::Component:
            return "component";
        case TypeKind::DataAsset:
            return "data asset";
        case TypeKind::Record:
            return "record";
        case TypeKind::Other:
            return "scene object";
    }
    return "";
}

// The rows of `type`'s own fields (or of the whole chain, base fields first), with the defaults of a
// default-constructed `type`: a derived type's defaults of inherited fields are its own.
// An abstract type is never made on its own: the defaults of its fields are those of the first
// registered type deriving from it that can be made. nullptr when there is none.
const TypeInfo* DefaultsSource(const TypeInfo& type, const TypeRegistry& registry) {
    if (type.CanMakeDefault()) return &type;
    for (const auto& t : registry.Types())
        if (t->IsA(type) && t->CanMakeDefault()) return t.get();
    return nullptr;
}

// What content may hold beyond the kind: the limits of a number field, the build list of a scene name.
std::string Constraints(const FieldInfo& f) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::string out;
    if (f.min > -inf && f.max < inf)
        out = ", " + ReadContext::NumberText(f.min) + ".." + ReadContext::NumberText(f.max);
    else if (f.max < inf)
        out = ", at most " + ReadContext::NumberText(f.max);
    else if (f.min > -inf)
        out = ", at least " + ReadContext::NumberText(f.min);
    if (f.sceneName) out += ", a scene of the build list";
    return out;
}

std::string Unit(const FieldInfo& f) {
    return f.unit.empty() ? std::string() : " (" + f.unit + ")";
}

std::vector<Group> FieldGroups(const TypeInfo& type, const TypeRegistry& registry, bool withBases) {
    Json defaults = Json::object();
    bool hasDefaults = TypeReference::Defaults(type, registry, defaults);
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = &type; t; t = t->Base()) {
        chain.insert(chain.begin(), t);
        if (!withBases) break;
    }
    std::vector<Group> groups;
    for (const TypeInfo* t : chain) {
        Group g{t, {}};
        for (const FieldInfo& f : t->OwnFields()) {
            std::string value = "-";
            if (hasDefaults && defaults.contains(f.name)) value = OneLine(defaults[f.name]);
            g.rows.push_back({f.name,
                              TypeReference::DescribeKind(*f.type, registry) + Unit(f) + Constraints(f),
                              value, f.description});
        }
        groups.push_back(std::move(g));
    }
    return groups;
}

std::string Methods(const TypeInfo& type, const char* quote) {
    std::string out;
    for (const MethodInfo& m : type.OwnMethods()) out += (out.empty() ? "" : ", ") + (quote + m.name + quote);
    return out;
}

// Every component derives from Component and every asset from DataAsset: only other bases are news.
bool IsRoot(const TypeInfo& type) {
    return type.Type() == typeid(Component) || type.Type() == typeid(DataAsset);
}

std::string Header(const TypeInfo& type, const TypeRegistry& registry) {
    std::string notes = KindTitle(type.Kind());
    if (type.Base() && !IsRoot(*type.Base())) notes += ", base " + type.Base()->Name();
    if (!type.CanMakeDefault()) {
        const TypeInfo* source = DefaultsSource(type, registry);
        notes += source ? ", abstract: defaults as in " + source->Name() : ", abstract";
    }
    return type.Name() + " (" + notes + ")";
}

std::vector<const TypeInfo*> SortedOfKind(const TypeRegistry& registry, TypeKind kind) {
    std::vector<const TypeInfo*> out;
    for (const auto& t : registry.Types())
        if (t->Kind() == kind) out.push_back(t.get());
    std::sort(out.begin(), out.end(),
              [](const TypeInfo* a, const TypeInfo* b) { return a->Name() < b->Name(); });
    return out;
}

std::vector<const EnumInfo*> SortedEnums(const TypeRegistry& registry) {
    std::vector<const EnumInfo*> out;
    for (const auto& e : registry.Enums()) out.push_back(e.get());
    std::sort(out.begin(), out.end(), [](const EnumInfo* a, const EnumInfo* b) { return a->name < b->name; });
    return out;
}

std::string EnumNames(const EnumInfo& e, const char* quote) {
    std::string out;
    for (const auto& [name, value] : e.values) out += (out.empty() ? "" : ", ") + (quote + name + quote);
    return out;
}

std::string EnumHeader(const EnumInfo& e) {
    return e.name + (e.flags ? " (flags)" : " (enumeration)");
}

void AppendRows(const std::vector<Row>& rows, const std::string& indent, std::string& out) {
    size_t name = 0, kind = 0;
    for (const Row& r : rows) {
        name = std::max(name, r.name.size());
        kind = std::max(kind, r.kind.size());
    }
    for (const Row& r : rows) {
        out += indent + r.name + std::string(name - r.name.size() + 2, ' ') + r.kind +
               std::string(kind - r.kind.size() + 2, ' ') + r.value + "\n";
        if (!r.description.empty()) out += indent + "    " + r.description + "\n";
    }
}

void AppendTypeText(const TypeInfo& type, const TypeRegistry& registry, bool withBases, std::string& out) {
    out += Header(type, registry) + "\n";
    if (!type.Description().empty()) out += "  " + type.Description() + "\n";
    std::vector<Group> groups = FieldGroups(type, registry, withBases);
    for (const Group& g : groups) {
        std::string indent = "  ";
        if (g.owner != &type) {
            if (g.rows.empty()) continue;
            out += "  from " + g.owner->Name() + ":\n";
            indent = "    ";
        }
        AppendRows(g.rows, indent, out);
    }
    if (groups.back().rows.empty()) out += "  (no fields of its own)\n";
    for (const Group& g : groups) {
        std::string methods = Methods(*g.owner, "");
        if (methods.empty()) continue;
        out += "  methods" + (g.owner != &type ? " from " + g.owner->Name() : std::string()) + ": " +
               methods + "\n";
    }
}

std::string Anchor(const std::string& name) {
    std::string out;
    for (char c : name) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A table cell: pipes would end the cell early.
std::string Cell(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '|') out += '\\';
        out += c;
    }
    return out;
}

// The kind with the type it names linked to that type's section.
std::string LinkedKind(const FieldType& type, const TypeRegistry& registry) {
    std::string kind = TypeReference::DescribeKind(type, registry);
    const FieldType* named = &type;
    while (named->kind == FieldKind::List) named = named->element;
    if (named->type == typeid(void)) return kind;
    std::string name = ReadableName(named->type, registry);
    if (!registry.Find(named->type) && !registry.FindEnum(named->type)) return kind;
    size_t at = kind.rfind(name);
    return kind.substr(0, at) + "[" + name + "](#" + Anchor(name) + ")";
}

const char* kHowValuesAreWritten = R"(| kind | written as |
|---|---|
| bool | `true` or `false` |
| int, float | a number; where the kind names limits (`int, 0..31`, `float, at most 10`), one outside them is refused |
| unsigned | a whole number of 0 or more |
| string | `"text"`; one marked "a scene of the build list" names a scene of build.json |
| enum X | one name of X: `"OutBack"` |
| flags X | a list of names of X: `["FreezePositionZ", "FreezeRotationX"]`; the old bit value, a number, still reads |
| layer | a name of the layer table `layers.json`, `"Ball"`, or a layer number 0..31 |
| layers | a list of layers by name or number, `["Ball", "Wall"]`, or `"All"`; the old bit value, a number, still reads |
| vector2, vector3, vector4 | `[x, y]`, `[x, y, z]`, `[x, y, z, w]` |
| rotation | Euler degrees `[x, y, z]` |
| colour | `[r, g, b, a]` in 0..1 (alpha may be left out), `"#RRGGBB"` or `"#RRGGBBAA"` |
| gradient | `{"mode": "Blend" or "Fixed", "colorKeys": [{"color": [r, g, b, a], "time": 0..1}], "alphaKeys": [{"alpha": 1, "time": 0..1}]}` |
| event | a list of calls `[{"target": "Path/To/Object" or "Path/To/Object#Type", "method": "Name"}]` of methods listed below |
| texture, sprite, audio clip, font path | a file under the content folder, `"sounds/click.ogg"`, or `null` |
| prefab | a prefab identifier (the file `prefabs/ID.json`) or `null` |
| object reference | `"Path/To/Object"` inside the same file, or `null` |
| reference to X | `"Path/To/Object"` (its first X) or `"Path/To/Object#Type"` inside the same file, or `null` |
| asset X | a data-asset identifier (the file `assets/ID.json`) or `null` |
| record X | an object with the fields of X; fields left out keep their defaults |
| list of K | an array of K |
)";

}  // namespace

bool TypeReference::Defaults(const TypeInfo& type, const TypeRegistry& registry, Json& out,
                             const LayerTable* layers) {
    out = Json::object();
    const TypeInfo* source = DefaultsSource(type, registry);
    if (!source) return false;
    std::shared_ptr<void> instance = source->MakeDefault();
    // Up the chain from the derived type to `type`, converting the pointer at each step.
    void* self = instance.get();
    for (const TypeInfo* t = source; t != &type; t = t->Base()) self = t->ToBase(self);
    WriteContext ctx(registry);
    ctx.SetLayerNames(layers);
    ctx.WriteFields(type.Type(), self, out);
    return true;
}

std::string TypeReference::DescribeKind(const FieldType& type, const TypeRegistry& registry) {
    auto named = [&](const char* what) { return std::string(what) + ReadableName(type.type, registry); };
    switch (type.kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Unsigned:
            return "unsigned";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        case FieldKind::Enum:
            return named("enum ");
        case FieldKind::Flags:
            return named("flags ");
        case FieldKind::Layer:
            return "layer";
        case FieldKind::Layers:
            return "layers";
        case FieldKind::Vector2:
            return "vector2";
        case FieldKind::Vector3:
            return "vector3";
        case FieldKind::Vector4:
            return "vector4";
        case FieldKind::Rotation:
            return "rotation";
        case FieldKind::Color:
            return "colour";
        case FieldKind::Gradient:
            return "gradient";
        case FieldKind::Event:
            return "event";
        case FieldKind::Path:
            return std::string(type.detail ? type.detail : "content") + " path";
        case FieldKind::Prefab:
            return "prefab";
        case FieldKind::Object:
            return "object reference";
        case FieldKind::Reference:
            return named("reference to ");
        case FieldKind::Asset:
            return named("asset ");
        case FieldKind::Record:
            return named("record ");
        case FieldKind::List:
            return "list of " + DescribeKind(*type.element, registry);
    }
    return "?";
}

std::string TypeReference::Text(const TypeRegistry& registry) {
    std::string out;
    const std::pair<TypeKind, const char*> sections[] = {{TypeKind::Component, "Components"},
                                                         {TypeKind::DataAsset, "Data assets"},
                                                         {TypeKind::Record, "Records"},
                                                         {TypeKind::Other, "Scene objects"}};
    for (const auto& [kind, title] : sections) {
        out += std::string("== ") + title + "\n\n";
        for (const TypeInfo* t : SortedOfKind(registry, kind)) {
            AppendTypeText(*t, registry, false, out);
            out += "\n";
        }
    }
    out += "== Enumerations\n\n";
    for (const EnumInfo* e : SortedEnums(registry)) out += EnumHeader(*e) + ": " + EnumNames(*e, "") + "\n";
    return out;
}

bool TypeReference::TextOf(const TypeRegistry& registry, std::string_view name, std::string& out) {
    out.clear();
    if (const TypeInfo* t = registry.Find(name)) {
        AppendTypeText(*t, registry, true, out);
        return true;
    }
    for (const auto& e : registry.Enums()) {
        if (e->name == name) {
            out = EnumHeader(*e) + ": " + EnumNames(*e, "") + "\n";
            return true;
        }
    }
    return false;
}

std::string TypeReference::Markdown(const TypeRegistry& registry, const LayerTable* layers) {
    std::string out =
        "# Content reference\n\n"
        "Every type a scene, prefab or data-asset file may name, with its fields, their kinds and their\n"
        "defaults (the value a field has when the file does not set it). Generated from the type registry "
        "by\n"
        "`ballstream types --markdown`; do not edit it by hand. `ballstream types NAME` prints one type "
        "with\n"
        "the fields it inherits.\n\n"
        "## How values are written\n\n";
    out += kHowValuesAreWritten;
    const std::pair<TypeKind, const char*> sections[] = {{TypeKind::Component, "Components"},
                                                         {TypeKind::DataAsset, "Data assets"},
                                                         {TypeKind::Record, "Records"},
                                                         {TypeKind::Other, "Scene objects"}};
    for (const auto& [kind, title] : sections) {
        out += std::string("\n## ") + title + "\n";
        for (const TypeInfo* t : SortedOfKind(registry, kind)) {
            out += "\n### " + t->Name() + "\n\n";
            if (!t->Description().empty()) out += t->Description() + "\n\n";
            std::string about = std::string("A ") + KindTitle(t->Kind());
            if (t->Base() && !IsRoot(*t->Base()))
                about += " deriving from [" + t->Base()->Name() + "](#" + Anchor(t->Base()->Name()) + ")";
            if (!t->CanMakeDefault()) {
                about += "; abstract: only types deriving from it are made";
                if (const TypeInfo* source = DefaultsSource(*t, registry))
                    about += ", and the defaults shown are those of " + source->Name();
            }
            out += about + ".\n";
            std::vector<Group> groups = FieldGroups(*t, registry, false);
            if (!groups.back().rows.empty()) {
                out += "\n| field | kind | unit | default | what it does |\n|---|---|---|---|---|\n";
                size_t i = 0;
                for (const FieldInfo& f : t->OwnFields()) {
                    const Row& r = groups.back().rows[i++];
                    out += "| `" + r.name + "` | " + Cell(LinkedKind(*f.type, registry) + Constraints(f)) +
                           " | " + Cell(f.unit) + " | " + (r.value == "-" ? "-" : "`" + Cell(r.value) + "`") +
                           " | " + Cell(f.description) + " |\n";
                }
            }
            std::string methods = Methods(*t, "`");
            if (!methods.empty()) out += "\nMethods events may call: " + methods + ".\n";
        }
    }
    if (layers && !layers->Empty()) {
        out += std::string("\n## Layers\n\nThe names `") + LayerTable::kFile +
               "` gives the object layers, which `layer` fields and layer masks may write instead of "
               "the numbers:\n\n| layer | name |\n|---|---|\n";
        for (const auto& [name, layer] : layers->Entries())
            out += "| " + std::to_string(layer) + " | `" + name + "` |\n";
    }
    out += "\n## Enumerations\n";
    for (const EnumInfo* e : SortedEnums(registry)) {
        out += "\n### " + e->name + "\n\n";
        out += std::string(e->flags ? "Flags, written as a list of these names" : "One of") + ": " +
               EnumNames(*e, "`") + ".\n";
    }
    return out;
}

}  // namespace engine
