#pragma once
// A JSON Schema (draft 7) of the content an editor opens, read out of the registry like the
// reference: every registered type with its fields, kinds, limits, defaults and descriptions, the
// enumerations' names and the content's layer names, so an editor that reads JSON Schema completes
// and checks scene, prefab, data-asset, build-list and layer-table files as they are typed.
// `ballstream types --json-schema` prints it; docs/schema/content.schema.json is that output, and
// the small schemas beside it pick the definition each content folder holds.
//
// The schema checks the shape a file must have; what needs the other files (a reference naming an
// object of the file, an asset identifier that exists, a check of whole values) is left to
// check-content.
#include <string>
#include <vector>

#include "engine/content/Json.h"

namespace engine {

class LayerTable;
class TypeRegistry;

class ContentSchema {
public:
    /// The schema document. Its definitions "file.scene", "file.prefab", "file.asset", "file.build"
    /// and "file.layers" describe whole files; its root accepts a scene, a data asset or a prefab,
    /// told apart by their keys. `scenes` is the build list scene-name fields must pick from (any
    /// string when empty).
    static Json Write(const TypeRegistry& registry, const LayerTable& layers,
                      const std::vector<std::string>& scenes);
};

}  // namespace engine
