#pragma once
// The JSON value type content files are read into (nlohmann-json), forward-declared.
#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::json;

}  // namespace engine
