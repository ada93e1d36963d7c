/*
 * Builds the schema as one JSON document from the registered types, the layer table and the scene
 * list. Document fills a table of named definitions and then a root that picks one of them by the
 * keys a file has. Each registered type goes through TypeSchema, which asks KindSchema for the
 * shape of each field, while Dispatch and ObjectSchema tie the types together into components,
 * assets and object entries. The parts point at each other by "$ref" text alone, so a definition's
 * key and the name handed to Ref must stay the same.
 */
#include "engine/content/ContentSchema.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/content/LayerTable.h"
#include "engine/content/TypeReference.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

namespace {

// The prefix keeps registered names apart from the fixed definitions: a type called "color"
// becomes "type.color" and cannot replace "color". Both the definition and the references to it
// must build their key here.
std::string TypeKey(const std::string& name) {
    return "type." + name;
}

// Ref("color") gives {"$ref": "#/definitions/color"}. The name is not checked here, so a caller
// must pass one that Document defines.
Json Ref(const std::string& definition) {
    return Json{{"$ref", "#/definitions/" + definition}};
}

// What the string names goes in a comment: the field's own description is what an editor shows.
Json StringOrNull(const char* what) {
    return Json{{"type", Json::array({"string", "null"})}, {"$comment", what}};
}

// Equal bounds fix the length, so Numbers(3, 3) takes exactly three numbers, while Numbers(3, 4)
// also takes a fourth. The values themselves are not limited.
Json Numbers(size_t min, size_t max) {
    return Json{{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", min}, {"maxItems", max}};
}

// What a designer reads on hover: the field's description with its unit.
std::string Hover(const FieldInfo& f) {
    // A description "Top speed." with the unit "m/s" gives "Top speed. Unit: m/s."; without a
    // description the text starts at "Unit:". When both are empty the result is empty, and
    // TypeSchema then adds no description.
    std::string text = f.description;
    if (!f.unit.empty()) text += (text.empty() ? "" : " ") + std::string("Unit: ") + f.unit + ".";
    return text;
}

class Writer {
public:
    // Keeps references to its arguments, so they must outlive the writer. ContentSchema::Write
    // uses it as a temporary within one call, which meets that.
    Writer(const TypeRegistry& registry, const LayerTable& layers, const std::vector<std::string>& scenes)
        : _registry(registry), _layers(layers), _scenes(scenes) {}

    Json Document() {
        Json defs = Json::object();
        defs["layer"] = LayerSchema();
        // The number form spans both readings of 32 bits, signed and unsigned, as the LayerMask
        // reader does: -1 and 4294967295 both pass and both mean every layer.
        defs["layerMask"] = {
            {"description", "A set of layers: \"All\", or a list of layer names or numbers."},
            {"anyOf", Json::array({Json{{"const", "All"}}, Json{{"type", "array"}, {"items", Ref("layer")}},
                                   Json{{"type", "integer"},
                                        {"minimum", std::numeric_limits<int32_t>::min()},
                                        {"maximum", std::numeric_limits<uint32_t>::max()},
                                        {"description", "the layers' bits as one number (older files)"}}})}};
        // The pattern needs its ^ and $ because a schema pattern otherwise matches anywhere in the
        // string, and "#FF80001" with seven digits would pass.
        defs["color"] = {
            {"description", "[r, g, b, a] in 0..1 (alpha may be left out), \"#RRGGBB\" or \"#RRGGBBAA\"."},
            {"anyOf", Json::array({Numbers(3, 4), Json{{"type", "string"},
                                                       {"pattern", "^#([0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"}}})}};
        defs["gradient"] = GradientSchema();
        defs["event"] = {
            {"description", "Calls of no-argument methods, in order."},
            {"type", "array"},
            {"items",
             {{"type", "object"},
              {"properties",
               {{"target",
                 {{"type", "string"}, {"description", "\"Path/To/Object\" or \"Path/To/Object#Type\""}}},
                {"method", {{"type", "string"}, {"description", "a method the target's type lists"}}}}},
              {"required", Json::array({"target", "method"})},
              {"additionalProperties", false}}}};
        // Types that cannot be created get a definition too, because record fields and the
        // transform of an object entry may refer to them.
        for (const auto& e : _registry.Enums()) defs["enum." + e->name] = EnumSchema(*e);
        for (const auto& t : _registry.Types()) defs[TypeKey(t->Name())] = TypeSchema(*t);

        // Only types that can be created are offered as the "type" of a component or an asset. The
        // names are sorted so these lists do not depend on the order of registration.
        std::vector<std::string> components, assets;
        for (const auto& t : _registry.Types()) {
            if (!t->CanCreate()) continue;
            if (t->Kind() == TypeKind::Component) components.push_back(t->Name());
            if (t->Kind() == TypeKind::DataAsset) assets.push_back(t->Name());
        }
        std::sort(components.begin(), components.end());
        std::sort(assets.begin(), assets.end());
        defs["component"] =
            Dispatch(components, "A component: \"type\" names it, the other keys set its fields.");
        defs["object"] = ObjectSchema();
        defs["file.scene"] = {
            {"description", "A scene: its name (the file's name) and its root objects."},
            {"type", "object"},
            {"properties",
             {{"name",
               {{"type", "string"}, {"description", "the scene's name, the file name without .json"}}},
              {"objects",
               {{"type", "array"}, {"items", Ref("object")}, {"description", "the root objects"}}}}},
            {"additionalProperties", false}};
        defs["file.prefab"] = Ref("object");
        defs["file.asset"] =
            Dispatch(assets, "A data asset: \"type\" names it, the other keys set its fields.");
        defs["file.build"] = {
            {"description", "The build list: the scenes of the build, their index their place in it."},
            {"type", "object"},
            {"properties", {{"scenes", {{"type", "array"}, {"items", {{"type", "string"}}}}}}},
            {"required", Json::array({"scenes"})},
            {"additionalProperties", false}};
        // The keys are names the author chooses, so additionalProperties carries the schema of the
        // values instead of false.
        defs["file.layers"] = {
            {"description", "The names of the object layers: name -> layer number 0..31, one name a layer."},
            {"type", "object"},
            {"additionalProperties", {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}}};

        Json doc = Json::object();
        doc["$schema"] = "http://json-schema.org/draft-07/schema#";
        doc["title"] = "Ballstream content";
        doc["description"] =
            "A scene (it has \"objects\"), a data asset (it has \"type\") or a prefab (an object entry).";
        // The order of the tests decides: "objects" makes a file a scene even if it also has
        // "type", then "type" makes it an asset, and anything else is checked as a prefab. Build
        // lists and layer tables are not told apart here, so an editor must be pointed at their
        // own definitions.
        doc["if"] = {{"required", Json::array({"objects"})}};
        doc["then"] = Ref("file.scene");
        doc["else"] = {{"if", {{"required", Json::array({"type"})}}},
                       {"then", Ref("file.asset")},
                       {"else", Ref("file.prefab")}};
        // Moves the table out, so new definitions have to be added above this line.
        doc["definitions"] = std::move(defs);
        return doc;
    }

private:
    Json LayerSchema() const {
        Json number = {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}};
        Json s = {{"description", "An object layer: a name of layers.json or a number 0..31."}};
        // Without layer names an enum would have nothing to list, so only the number form is kept,
        // merged in beside the description.
        if (_layers.Empty()) {
            s.update(number);
            return s;
        }
        Json names = Json::array();
        for (const auto& [name, layer] : _layers.Entries()) names.push_back(name);
        s["anyOf"] = Json::array({Json{{"enum", names}}, number});
        return s;
    }

    static Json GradientSchema() {
        Json time = {{"type", "number"}, {"minimum", 0}, {"maximum", 1}};
        // Colour and alpha keys differ only in the name and schema of their value. Only "time" is
        // required, because the reader fills in white or an alpha of 1 when the value is left out.
        auto keys = [&](const char* value, Json schema) {
            return Json{{"type", "array"},
                        {"items",
                         {{"type", "object"},
                          {"properties", {{value, std::move(schema)}, {"time", time}}},
                          {"required", Json::array({"time"})},
                          {"additionalProperties", false}}}};
        };
        return {{"description", "Colours along 0..1: colour keys and alpha keys, blended or fixed."},
                {"type", "object"},
                {"properties",
                 {{"mode", {{"enum", Json::array({"Blend", "Fixed"})}}},
                  {"colorKeys", keys("color", Ref("color"))},
                  {"alphaKeys", keys("alpha", Json{{"type", "number"}})}}},
                {"additionalProperties", false}};
    }

    static Json EnumSchema(const EnumInfo& e) {
        Json names = Json::array();
        for (const auto& [name, value] : e.values) names.push_back(name);
        // A plain enumeration takes a single name. Flags take a list of names, which may be empty,
        // or the combined bits as a number.
        if (!e.flags) return {{"enum", names}};
        return {
            {"anyOf", Json::array({Json{{"type", "array"}, {"items", {{"enum", names}}}},
                                   Json{{"type", "integer"},
                                        {"minimum", 0},
                                        {"description", "the flags' bits as one number (older files)"}}})}};
    }

    // The schema of a value of kind `type`; limits apply to its numbers (a list's elements too).
    Json KindSchema(const FieldType& type, const FieldInfo& f) const {
        switch (type.kind) {
            case FieldKind::Bool:
                return {{"type", "boolean"}};
            case FieldKind::Int:
                return Limited({{"type", "integer"}}, f);
            case FieldKind::Unsigned:
                // The 0 is set before Limited runs, so a field's own lower limit replaces it: a
                // minimum of 1 gives 1, and no limit leaves 0.
                return Limited({{"type", "integer"}, {"minimum", 0}}, f);
            case FieldKind::Float:
                return Limited({{"type", "number"}}, f);
            case FieldKind::String:
                if (f.sceneName && !_scenes.empty()) {
                    // The empty string comes first so a field may still name no scene.
                    Json names = Json::array({""});
                    for (const std::string& s : _scenes) names.push_back(s);
                    return {{"enum", names}};
                }
                return {{"type", "string"}};
            case FieldKind::Enum:
            case FieldKind::Flags:
                // An enumeration the registry does not know accepts any value, as a "$ref" to it
                // would point at a missing definition.
                if (const EnumInfo* e = _registry.FindEnum(type.type)) return Ref("enum." + e->name);
                return Json::object();
            case FieldKind::Layer:
                return Ref("layer");
            case FieldKind::Layers:
                return Ref("layerMask");
            case FieldKind::Vector2:
                return Numbers(2, 2);
            case FieldKind::Vector3:
            case FieldKind::Rotation:
                // A rotation has the shape of a 3D vector because content writes it as Euler
                // degrees, not as the four numbers of a quaternion.
                return Numbers(3, 3);
            case FieldKind::Vector4:
                return Numbers(4, 4);
            case FieldKind::Color:
                return Ref("color");
            case FieldKind::Gradient:
                return Ref("gradient");
            case FieldKind::Event:
                return Ref("event");
            case FieldKind::Path:
                return StringOrNull("a file under the content folder");
            case FieldKind::Prefab:
                return StringOrNull("a prefab identifier: the file prefabs/ID.json");
            case FieldKind::Object:
                return StringOrNull("\"Path/To/Object\" inside the same file");
            case FieldKind::Reference:
                return StringOrNull("\"Path/To/Object\" or \"Path/To/Object#Type\" inside the same file");
            case FieldKind::Asset:
                return StringOrNull("a data-asset identifier: the file assets/ID.json");
            case FieldKind::Record:
                if (const TypeInfo* t = _registry.Find(type.type)) return Ref(TypeKey(t->Name()));
                return {{"type", "object"}};
            case FieldKind::List:
                // The element is described with the same field info, so a maximum of 10 on a list
                // of numbers bounds each number and not the list's length. A list kind must carry
                // its element type, which is dereferenced here unchecked.
                return {{"type", "array"}, {"items", KindSchema(*type.element, f)}};
        }
        return Json::object();
    }

    static Json Limited(Json s, const FieldInfo& f) {
        // An infinite limit means none. It must not be written, because JSON has no infinity and
        // the keyword would end up without a number.
        constexpr double inf = std::numeric_limits<double>::infinity();
        if (f.min > -inf) s["minimum"] = f.min;
        if (f.max < inf) s["maximum"] = f.max;
        return s;
    }

    // Every field of `type`, its bases' first, with the defaults of a fresh instance.
    Json TypeSchema(const TypeInfo& type) const {
        Json defaults;
        // When no defaults can be had, the properties are still written, only without their
        // "default" keys.
        bool hasDefaults = TypeReference::Defaults(type, _registry, defaults, &_layers);
        Json props = Json::object();
        // Dispatch requires "type" and then applies this schema, whose additionalProperties is
        // false. Without this property the very key that selected the type would be refused.
        if (type.Kind() == TypeKind::Component || type.Kind() == TypeKind::DataAsset)
            props["type"] = {{"const", type.Name()}};
        // No instance is passed, since only the field descriptions are used; the default values
        // come from the JSON read above.
        type.ForEachField(nullptr, [&](const FieldInfo& f, const void*) {
            Json p = KindSchema(*f.type, f);
            // A $ref beside other keywords is ignored in draft 7: wrap it.
            if (p.contains("$ref")) p = Json{{"allOf", Json::array({p})}};
            // Set after the wrapping, so the hover text and the default stand beside "allOf" and
            // not beside a "$ref", where they would be ignored.
            if (std::string hover = Hover(f); !hover.empty()) p["description"] = hover;
            if (hasDefaults && defaults.contains(f.name)) p["default"] = defaults[f.name];
            props[f.name] = std::move(p);
        });
        Json s = {{"type", "object"}, {"properties", std::move(props)}, {"additionalProperties", false}};
        if (!type.Description().empty()) s["description"] = type.Description();
        return s;
    }

    // An object whose "type" names one of `names` and whose other keys are that type's fields.
    Json Dispatch(const std::vector<std::string>& names, const char* description) const {
        Json cases = Json::array();
        // Each case applies one type's schema when "type" has its name. The inner "required"
        // matters: "properties" alone also holds for an entry without "type", and then every case
        // would apply at once.
        for (const std::string& name : names)
            cases.push_back(
                {{"if", {{"properties", {{"type", {{"const", name}}}}}, {"required", Json::array({"type"})}}},
                 {"then", Ref(TypeKey(name))}});
        Json s = {{"description", description},
                  {"type", "object"},
                  {"properties", {{"type", {{"enum", names}}}}},
                  {"required", Json::array({"type"})}};
        // Draft 7 does not allow an empty "allOf", so the keyword is left out when there are no
        // types.
        if (!cases.empty()) s["allOf"] = std::move(cases);
        return s;
    }

    // An object entry of a scene or prefab: the scene object's fields, its transform, components and
    // children, or a copy of a prefab whose keys override the copy's.
    Json ObjectSchema() const {
        Json props = Json::object();
        // Only the properties are taken from the GameObject type. The structural keys are added
        // below and would replace a field of the same name.
        if (const TypeInfo* g = _registry.Find("GameObject")) props = TypeSchema(*g)["properties"];
        props["transform"] =
            _registry.Find("Transform") ? Ref(TypeKey("Transform")) : Json{{"type", "object"}};
        props["components"] = {{"type", "array"}, {"items", Ref("component")}};
        // Refers back to the definition this function is building, which lets children nest to any
        // depth.
        props["children"] = {{"type", "array"}, {"items", Ref("object")}};
        props["prefab"] = StringOrNull(
            "a prefab identifier: this entry is a copy of prefabs/ID.json and its other keys change the "
            "copy");
        // No key is required, so an entry that copies a prefab can list just what it changes.
        return {{"description", "A scene object: its name, tag, layer, transform, components and children."},
                {"type", "object"},
                {"properties", std::move(props)},
                {"additionalProperties", false}};
    }

    const TypeRegistry& _registry;
    const LayerTable& _layers;
    const std::vector<std::string>& _scenes;
};

}  // namespace

Json ContentSchema::Write(const TypeRegistry& registry, const LayerTable& layers,
                          const std::vector<std::string>& scenes) {
    return Writer(registry, layers, scenes).Document();
}

}  // namespace engine
