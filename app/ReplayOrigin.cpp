/*
 * Captures where a run began, carries it through a recording as JSON and compares it with another
 * run's start. Of gathers the values, with ContentDigest reducing the content folder to 16 hex
 * digits, and ToJson writes the text that Parse later reads back. Differences then puts each
 * mismatch into words. ToJson and Parse must agree on the field names and kinds, because Parse
 * refuses unknown fields as well as missing ones.
 */
#include "app/ReplayOrigin.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/save/SaveFile.h"

namespace app {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One FNV-1a step per byte: xor, then multiply. The hash is carried in h, so successive calls
// continue one stream. The cast keeps bytes from 0x80 up from being sign-extended, which would
// disturb the upper bits where char is signed.
void Mix(uint64_t& h, const char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        h ^= static_cast<unsigned char>(bytes[i]);
        h *= 1099511628211ull;
    }
}

}  // namespace

std::string ContentDigest(const std::string& folder) {
    std::vector<std::pair<std::string, fs::path>> files;
    std::error_code ec;
    const auto options =
        fs::directory_options::follow_directory_symlink | fs::directory_options::skip_permission_denied;
    for (auto it = fs::recursive_directory_iterator(folder, options, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        std::error_code kind;
        if (it->is_regular_file(kind))
            files.emplace_back(fs::relative(it->path(), folder, kind).generic_string(), it->path());
    }
    // Directory iteration has no fixed order, so the list is sorted by relative path before
    // hashing; otherwise the same files could give different digests.
    std::sort(files.begin(), files.end());
    uint64_t h = 14695981039346656037ull;
    std::vector<char> buffer(1 << 16);
    for (const auto& [name, path] : files) {
        // The extra byte is the name's terminating zero, which marks where the path ends: a file
        // "a" holding "bc" does not feed the same bytes as a file "ab" holding "c".
        Mix(h, name.c_str(), name.size() + 1);
        std::ifstream in(path, std::ios::binary);
        uint64_t size = 0;
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // The last read usually comes up short and fails the stream, but gcount still tells
            // how much arrived. A file of 70000 bytes is mixed as 65536 and then 4464.
            const size_t got = static_cast<size_t>(in.gcount());
            Mix(h, buffer.data(), got);
            size += got;
        }
        // The size is counted while reading and follows the bytes, closing off this file from the
        // next one's path.
        Mix(h, reinterpret_cast<const char*>(&size), sizeof size);
    }
    // Sixteen digits and the terminator. The zero padding matters, since Parse accepts a digest of
    // exactly 16 characters.
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, h);
    return text;
}

std::string ReplayOrigin::ToJson() const {
    // Made an object explicitly, because a default json value is null: an empty save would then be
    // written as null, and Parse would refuse it.
    json saved = json::object();
    for (const auto& [key, value] : save) saved[key] = value;
    return json{{"content", content}, {"seed", seed}, {"scene", scene}, {"save", saved}}.dump();
}

bool ReplayOrigin::Parse(const std::string& text, const std::string& file, ReplayOrigin& out,
                         std::vector<std::string>& errors) {
    // The caller's list may already hold entries, so success means that none were added here, not
    // that the list is empty. On failure, out may hold the fields that did read well.
    const size_t before = errors.size();
    // With exceptions turned off, malformed text gives a discarded value, which the object check
    // below reports like any other wrong kind.
    const json doc = json::parse(text, nullptr, false);
    auto fail = [&](const std::string& field, const std::string& reason) {
        errors.push_back(file + ": /origin/" + field + ": " + reason);
    };
    if (!doc.is_object()) {
        fail("", "expected an object");
        return false;
    }
    for (const auto& item : doc.items())
        if (item.key() != "content" && item.key() != "seed" && item.key() != "scene" && item.key() != "save")
            fail(item.key(), "unknown field");
    auto content = doc.find("content");
    if (content == doc.end() || !content->is_string() || content->get<std::string>().size() != 16)
        fail("content", "expected the digest of the content, 16 hex digits");
    else
        out.content = content->get<std::string>();
    auto seed = doc.find("seed");
    // Whole numbers from 0 up pass; -1 and 5.0 are both refused.
    if (seed == doc.end() || !seed->is_number_unsigned())
        fail("seed", "expected the seed of the run's random numbers, a whole number 0 or more");
    else
        out.seed = seed->get<unsigned long long>();
    auto scene = doc.find("scene");
    if (scene == doc.end() || !scene->is_string())
        fail("scene", "expected the name of the scene the run loaded first");
    else
        out.scene = scene->get<std::string>();
    auto save = doc.find("save");
    if (save == doc.end() || !save->is_object()) {
        fail("save", "expected the values of the save the run began on, by key");
    } else {
        out.save.clear();
        for (const auto& item : save->items())
            if (!item.value().is_string())
                fail("save/" + item.key(), "expected the value as text (\"int 3\")");
            else
                out.save[item.key()] = item.value().get<std::string>();
    }
    return errors.size() == before;
}

ReplayOrigin ReplayOrigin::Of(engine::Engine& engine, const std::string& contentFolder,
                              unsigned long long seed, const std::string& scene) {
    ReplayOrigin o;
    o.content = ContentDigest(contentFolder);
    o.seed = seed;
    o.scene = scene;
    // Without a save system, the origin simply has an empty save.
    if (auto* file = engine.GetSystem<engine::SaveFile>()) o.save = file->Snapshot();
    return o;
}

std::vector<std::string> ReplayOrigin::Differences(const ReplayOrigin& recorded) const {
    std::vector<std::string> out;
    if (content != recorded.content)
        out.push_back("the content differs (digest " + content + " here, " + recorded.content + " recorded)");
    if (seed != recorded.seed)
        out.push_back("the seed differs (" + std::to_string(seed) + " here, " +
                      std::to_string(recorded.seed) + " recorded)");
    if (scene != recorded.scene)
        out.push_back("the first scene differs (\"" + scene + "\" here, \"" + recorded.scene +
                      "\" recorded)");
    if (save != recorded.save) {
        std::string keys;
        // An empty text stands for a key that one side lacks. With "int 3" here and "int 5"
        // recorded, coins reads "coins is int 3 here, int 5 recorded".
        auto add = [&](const std::string& key, const std::string& here, const std::string& there) {
            keys += (keys.empty() ? "" : "; ") + key + " is " + (here.empty() ? "absent" : here) + " here, " +
                    (there.empty() ? "absent" : there) + " recorded";
        };
        for (const auto& [key, value] : save) {
            auto it = recorded.save.find(key);
            if (it == recorded.save.end() || it->second != value)
                add(key, value, it == recorded.save.end() ? "" : it->second);
        }
        // The loop above covered the keys held here; this one adds those found only in the
        // recording.
        for (const auto& [key, value] : recorded.save)
            if (!save.count(key)) add(key, "", value);
        out.push_back("the save differs (" + keys + ")");
    }
    return out;
}

}  // namespace app
