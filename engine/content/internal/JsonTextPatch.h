#pragma once
// Writes an edited JSON document back over the text it was parsed from, changing only the text of the
// values that differ: a changed number is the only thing that moves in its line, a new member goes
// after the last one of its object in the object's own layout (a line of its own in a file laid out one
// member a line, inline in a compact one), and comments-free formatting, key order and number spelling
// elsewhere stay as the author wrote them. Tools that save content (the inspector) go through it so a
// saved file reads as a small diff.
#include <string>

#include "engine/content/Json.h"

namespace engine {

class JsonTextPatch {
public:
    /// `text` must parse to the document `edited` was made from. On success `out` parses to exactly
    /// `edited` and differs from `text` only where the two documents differ. False with `error` set when
    /// `text` is not JSON or the result would not read back as `edited`.
    static bool Apply(const std::string& text, const Json& edited, std::string& out, std::string& error);
};

}  // namespace engine
