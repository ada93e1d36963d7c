#include "app/CheckContentCommandFallLines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

namespace app {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Half the width of the column under a tube that its balls fall through: half the tube's body (0.85
// wide) and a ball's radius. A gift reaches a further half of its own box (0.9 wide) into it.
constexpr float kFallLineHalfWidth = 0.6f;
constexpr float kGiftHalfWidth = 0.45f;

struct Placed {
    float x = 0.0f, y = 0.0f;
    std::string pointer;  // JSON pointer of the object inside its file
};

bool HasComponent(const Json& object, const char* type) {
    if (auto c = object.find("components"); c != object.end() && c->is_array())
        for (const Json& component : *c)
            if (component.is_object() && component.value("type", "") == type) return true;
    return false;
}

// The objects under `object`, by their name path from the file's root ("Level 7/Chunk 1/Gift Point 2"),
// at positions summed from the local ones (level prefabs neither rotate nor scale their chunks).
void Collect(const Json& object, const std::string& path, const std::string& pointer, float x, float y,
             std::map<std::string, Placed>& out) {
    if (!object.is_object()) return;
    if (auto t = object.find("transform"); t != object.end() && t->is_object())
        if (auto p = t->find("localPosition");
            p != t->end() && p->is_array() && p->size() >= 2 && (*p)[0].is_number() && (*p)[1].is_number()) {
            x += (*p)[0].get<float>();
            y += (*p)[1].get<float>();
        }
    out.emplace(path, Placed{x, y, pointer.empty() ? "/" : pointer});
    if (auto k = object.find("children"); k != object.end() && k->is_array())
        for (size_t i = 0; i < k->size(); ++i)
            Collect((*k)[i], path + "/" + (*k)[i].value("name", ""),
                    pointer + "/children/" + std::to_string(i), x, y, out);
}

// Whether the prefab a child names spawns balls, read from its file; a missing or broken file is the
// type checks' to report.
bool SpawnsBalls(const fs::path& prefabs, const std::string& name, std::map<std::string, bool>& known) {
    if (auto it = known.find(name); it != known.end()) return it->second;
    std::ifstream in(prefabs / (name + ".json"));
    Json doc = Json::parse(in, nullptr, false);
    return known[name] = !doc.is_discarded() && HasComponent(doc, "BallAutoSpawner");
}

void CheckChunk(const Json& chunk, const std::string& root, const std::string& file,
                const std::map<std::string, Placed>& placed, const fs::path& prefabs,
                std::map<std::string, bool>& known, std::vector<engine::ContentError>& out) {
    const Json* component = nullptr;
    for (const Json& c : chunk["components"])
        if (c.is_object() && c.value("type", "") == "LevelChunk") component = &c;
    const std::string chunkPath = root;
    std::vector<const Placed*> tubes;
    // The tubes are the chunk's objects made from a prefab that spawns balls.
    std::function<void(const Json&, const std::string&)> findTubes = [&](const Json& o,
                                                                         const std::string& p) {
        if (auto k = o.find("children"); k != o.end() && k->is_array())
            for (const Json& child : *k) {
                if (!child.is_object()) continue;
                const std::string childPath = p + "/" + child.value("name", "");
                if (child.contains("prefab") && child["prefab"].is_string() &&
                    SpawnsBalls(prefabs, child["prefab"].get<std::string>(), known))
                    if (auto it = placed.find(childPath); it != placed.end()) tubes.push_back(&it->second);
                findTubes(child, childPath);
            }
    };
    findTubes(chunk, chunkPath);
    if (tubes.empty()) return;
    for (const char* field : {"giftSpawnPoints", "gateSpawnPoints"}) {
        auto list = component->find(field);
        if (list == component->end() || !list->is_array()) continue;
        const bool gift = std::string(field) == "giftSpawnPoints";
        const float reach = kFallLineHalfWidth + (gift ? kGiftHalfWidth : 0.0f);
        for (const Json& ref : *list) {
            if (!ref.is_string()) continue;
            auto it = placed.find(ref.get<std::string>());
            if (it == placed.end()) continue;  // an unresolved reference is the type checks' to report
            const Placed& point = it->second;
            for (const Placed* tube : tubes) {
                const float dx = std::fabs(point.x - tube->x);
                if (dx >= reach || point.y >= tube->y) continue;
                char reason[256];
                std::snprintf(reason, sizeof reason,
                              "%s %s lies in the fall line of the tube at x %.2f (%.2f to the side, keep it "
                              "%.2f or more): balls %s",
                              gift ? "the gift point" : "the gate spot", ref.get<std::string>().c_str(),
                              tube->x, dx, reach,
                              gift ? "land on the gift and stack up into the tube"
                                   : "pile onto a gate bought there as it grows in");
                out.push_back({file, point.pointer + "/transform/localPosition", reason});
                break;
            }
        }
    }
}

void CheckDocument(const Json& doc, const std::string& file, const fs::path& prefabs,
                   std::map<std::string, bool>& known, std::vector<engine::ContentError>& out) {
    if (!doc.is_object()) return;
    std::map<std::string, Placed> placed;
    const std::string rootName = doc.value("name", "");
    Collect(doc, rootName, "", 0.0f, 0.0f, placed);
    std::function<void(const Json&, const std::string&)> walk = [&](const Json& o, const std::string& p) {
        if (HasComponent(o, "LevelChunk")) CheckChunk(o, p, file, placed, prefabs, known, out);
        if (auto k = o.find("children"); k != o.end() && k->is_array())
            for (const Json& child : *k)
                if (child.is_object()) walk(child, p + "/" + child.value("name", ""));
    };
    walk(doc, rootName);
}

}  // namespace

std::vector<engine::ContentError> FallLineWarnings(const std::string& contentDir) {
    std::vector<engine::ContentError> out;
    const fs::path prefabs = fs::path(contentDir) / "prefabs";
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(prefabs, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    std::sort(files.begin(), files.end());
    std::map<std::string, bool> known;
    for (const fs::path& path : files) {
        std::ifstream in(path);
        Json doc = Json::parse(in, nullptr, false);
        if (doc.is_discarded()) continue;  // the type checks name a file that does not parse
        CheckDocument(doc, fs::relative(path, contentDir).generic_string(), prefabs, known, out);
    }
    return out;
}

}  // namespace app
