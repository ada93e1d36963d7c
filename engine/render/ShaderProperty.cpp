/*
 * Interns property names in one process-wide table that serves both directions, name to id and id
 * to name.
 */
#include "engine/render/ShaderProperty.h"

#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// An id is the index of its name in names, so both containers must grow together and entries must
// not be removed or reordered.
struct Table {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names{""};  // index 0 stays unused
};

Table& GetTable() {
    static Table t;
    return t;
}

}  // namespace

int PropertyToID(std::string_view name) {
    Table& t = GetTable();
    auto it = t.ids.find(std::string(name));
    if (it != t.ids.end()) return it->second;
    // Taken before the append, so the first name gets id 1.
    int id = static_cast<int>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(std::string(name), id);
    return id;
}

const std::string& PropertyName(int id) {
    Table& t = GetTable();
    if (id <= 0 || id >= static_cast<int>(t.names.size())) return t.names[0];
    return t.names[static_cast<size_t>(id)];
}

}  // namespace engine
