/*
 * Turns a JSON object of names and numbers into a two-way lookup between layer names and layers
 * 0..31. Read checks each entry, reports the bad ones and passes the rest to Add, which keeps
 * names and numbers unique. Lookups scan one small vector in either direction, so its order
 * matters only for listings.
 */
#include "engine/content/LayerTable.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/content/ReadContext.h"

namespace engine {

LayerTable LayerTable::Read(const Json& doc, const std::string& file, std::vector<ContentError>& errors) {
    LayerTable table;
    if (!doc.is_object()) {
        errors.push_back(
            {file, "/",
             "expected the layer table {\"Name\": number 0..31, ...}, got " + ReadContext::Describe(doc)});
        return table;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& name = it.key();
        const Json& v = it.value();
        std::string where = "/" + name;
        if (name.empty()) {
            errors.push_back({file, where, "a layer needs a name"});
            continue;
        }
        // The integer test comes first, so 6.0 is refused as well as "6". The range is tested as
        // long long because narrowing to int first could turn 4294967302 into 6.
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 31) {
            errors.push_back({file, where,
                              "expected a layer number 0..31, got " +
                                  (v.is_number() ? v.dump() : ReadContext::Describe(v))});
            continue;
        }
        int layer = v.get<int>();
        if (const std::string* other = table.NameOf(layer)) {
            errors.push_back({file, where,
                              "layer " + std::to_string(layer) + " is named \"" + *other +
                                  "\" already; a layer has one name"});
            continue;
        }
        // Add's result can be ignored: range and layer were just checked, and keys of a JSON
        // object are unique.
        table.Add(name, layer);
    }
    // The reader hands keys over sorted by name; messages and listings read better by number.
    std::sort(table._entries.begin(), table._entries.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    return table;
}

bool LayerTable::Add(std::string name, int layer) {
    int taken = 0;
    if (layer < 0 || layer > 31 || NameOf(layer) || TryParse(name, taken)) return false;
    // Appends without sorting, so a name added after Read is listed last whatever its number.
    _entries.emplace_back(std::move(name), layer);
    return true;
}

bool LayerTable::TryParse(std::string_view name, int& layer) const {
    for (const auto& [n, l] : _entries) {
        if (n == name) {
            layer = l;
            return true;
        }
    }
    return false;
}

// The pointer refers into _entries; a later Add may move the strings and leave it dangling.
const std::string* LayerTable::NameOf(int layer) const {
    for (const auto& [n, l] : _entries)
        if (l == layer) return &n;
    return nullptr;
}

std::string LayerTable::NameList() const {
    std::string out;
    for (const auto& [n, l] : _entries) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace engine
