#pragma once
// The names a project gives its object layers, authored in the content folder's layers.json as a name
// table like an enumeration's: {"Default": 0, "Ball": 6, "GateTrigger": 7}. Content then writes
// "layer": "Ball" and masks as ["Ball", "Wall"]; numbers 0..31 still read. A layer has at most one name,
// so writing a layer back by name is never ambiguous.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/Json.h"

namespace engine {

class LayerTable {
public:
    /// The content path of the table.
    static constexpr const char* kFile = "layers.json";

    /// Reads a table from `doc`: an entry that is not a whole number 0..31, or that names a layer named
    /// already, is reported in `errors` (file `file`, the entry's path) and left out; the rest reads.
    /// Names are taken in alphabetical order (JSON objects keep no order), so of two names of one layer
    /// the first in that order is kept.
    static LayerTable Read(const Json& doc, const std::string& file, std::vector<ContentError>& errors);

    /// Adds a name for `layer` (0..31); false when the name or the layer is taken, or the layer is
    /// outside 0..31.
    bool Add(std::string name, int layer);
    /// The layer called `name`; false when none is.
    bool TryParse(std::string_view name, int& layer) const;
    /// The name of `layer`, or nullptr when it has none.
    const std::string* NameOf(int layer) const;
    /// "Default, Ball, ..." in the table's order, for messages.
    std::string NameList() const;
    /// Names and layers in the order the file lists them.
    const std::vector<std::pair<std::string, int>>& Entries() const { return _entries; }
    bool Empty() const { return _entries.empty(); }

private:
    std::vector<std::pair<std::string, int>> _entries;
};

}  // namespace engine
