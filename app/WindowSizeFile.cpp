/*
 * Keeps the window's size between runs as two integers in a small JSON file. An empty path means
 * there is nowhere to keep it: reading then gives a default PortraitSize and writing succeeds
 * without touching the disk.
 */
#include "app/WindowSizeFile.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/OutputFile.h"

namespace app {

std::string WindowSizePath(const std::string& savePath) {
    if (savePath.empty() || savePath == ":memory:") return {};
    // Sits in the save file's folder: "saves/a.db" gives "saves/window.json".
    return (std::filesystem::path(savePath).parent_path() / "window.json").string();
}

engine::PortraitSize ReadWindowSize(const std::string& path) {
    if (path.empty()) return {};
    std::ifstream in(path);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed text yields a discarded value, which fails is_object() below
    // and so falls back to the default size.
    const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!j.is_object() || !j.contains("width") || !j.contains("height") || !j["width"].is_number_integer() ||
        !j["height"].is_number_integer())
        return {};
    return {j["width"].get<int>(), j["height"].get<int>()};
}

bool WriteWindowSize(const std::string& path, engine::PortraitSize size, std::string* error) {
    if (path.empty()) return true;
    const nlohmann::json j = {{"width", size.width}, {"height", size.height}};
    return engine::OutputFile::WriteWhole(path, j.dump() + "\n", error);
}

}  // namespace app
