#include "engine/content/ContentPath.h"

#include <filesystem>

namespace engine {

std::string ContentPathEscape(std::string_view path) {
    const std::filesystem::path p(path);
    // Joined to the content folder, a rooted path replaces it rather than going below it.
    if (p.has_root_name() || p.has_root_directory()) return "an absolute path leaves the content folder";
    int depth = 0;
    for (const std::filesystem::path& part : p) {
        if (part == "..") {
            if (--depth < 0) return "\"..\" climbs out of the content folder";
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
    }
    return {};
}

}  // namespace engine
