#pragma once
// What a recorded run began from, beyond its input: the content it played (a digest of every file of
// the content folder), the seed of its random numbers, the scene it loaded first and every value of
// its save. A recording carries it as its origin, so that a replay can start where the run started
// (the seed and scene when none are named, the saved values on a save that holds nothing) and say so
// when it cannot: a replay on other content, another seed, scene or save ends elsewhere.
#include <map>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

struct ReplayOrigin {
    std::string content;  // 16 hex digits
    unsigned long long seed = 0;
    std::string scene;
    std::map<std::string, std::string> save;  // SaveFile::Snapshot()

    /// The origin as the JSON object text a recording holds.
    std::string ToJson() const;
    /// Reads a recording's origin text; false, with one line per problem in `errors` (naming `file`
    /// and the field), when it is not one.
    static bool Parse(const std::string& text, const std::string& file, ReplayOrigin& out,
                      std::vector<std::string>& errors);
    /// The origin of a run on `engine` now: its save as it stands, with the content folder, seed and
    /// first scene the run was given.
    static ReplayOrigin Of(engine::Engine& engine, const std::string& contentFolder, unsigned long long seed,
                           const std::string& scene);
    /// What differs from the `recorded` origin, one phrase each ("the content differs (...)").
    std::vector<std::string> Differences(const ReplayOrigin& recorded) const;
};

/// FNV-1a (64 bits) over every regular file below `folder`, links followed, by relative path in order:
/// each path, its size and its bytes. Two folders with the same files give the same digest.
std::string ContentDigest(const std::string& folder);

}  // namespace app
