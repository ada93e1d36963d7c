#pragma once
// One problem found in a content file: which file, where inside it, and what was expected.
#include <string>
#include <vector>

namespace engine {

struct ContentError {
    std::string file;    // content path of the file, "scenes/Game.json"
    std::string path;    // JSON pointer inside it, "/objects/0/components/1/speed"; "/" for the whole file
    std::string reason;  // what is wrong and what was expected

    /// "FILE: PATH: reason", the line tools print.
    std::string ToString() const { return file + ": " + path + ": " + reason; }
};

/// Writes each problem to the engine log as an error line.
void LogContentErrors(const std::vector<ContentError>& errors);

}  // namespace engine
