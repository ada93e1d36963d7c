#include "engine/content/JsonReader.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// The line of the first array or object deeper than the limit, or 0 when there is none. Brackets
// inside strings do not count; text that is not JSON is left to the parser to describe.
int LineTooDeep(const std::string& text) {
    int depth = 0, line = 1;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (c == '\n') ++line;
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > JsonReader::kMaxDepth) return line;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return 0;
}

}  // namespace

bool JsonReader::Parse(const std::string& text, Json& out, std::string& error) {
    if (int line = LineTooDeep(text)) {
        error = "arrays and objects nested deeper than " + std::to_string(kMaxDepth) + " levels (at line " +
                std::to_string(line) + ")";
        return false;
    }
    // The parser's messages say where the text goes wrong; its exceptions stay inside this function.
    try {
        out = Json::parse(text);
    } catch (const Json::out_of_range& e) {
        error = std::string("a number beyond the double range: ") + e.what();
        return false;
    } catch (const Json::exception& e) {
        error = std::string("malformed JSON: ") + e.what();
        return false;
    }
    return true;
}

}  // namespace engine
