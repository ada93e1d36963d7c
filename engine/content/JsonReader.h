#pragma once
// Parses the text of a content file (scene, prefab, data asset, build list, input script) without
// letting bad text end the run: malformed JSON, a number beyond the double range and nesting deeper
// than the readers can follow all come back as a reason instead of an exception or a stack overflow.
#include <string>

#include "engine/content/Json.h"

namespace engine {

class JsonReader {
public:
    /// Arrays and objects nested deeper than this are refused (content nests about 16 deep). Every
    /// level costs the readers a few frames of stack, and copying a document recurses too.
    static constexpr int kMaxDepth = 128;

    /// Parses `text` into `out`; false with the reason in `error` (which names the line) otherwise.
    static bool Parse(const std::string& text, Json& out, std::string& error);
};

}  // namespace engine
