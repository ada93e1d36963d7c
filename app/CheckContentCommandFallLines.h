#pragma once
// Layout warnings for level chunks that the type checks cannot see: a gift point or a gate spot in the
// column a tube's balls fall through. Balls land on a gift there and stack up into the tube, and a gate
// bought there grows inside the stream; the level still plays, so these are warnings, not errors.
#include <string>
#include <vector>

#include "engine/content/ContentError.h"

namespace app {

/// One problem per point, for every prefab under `contentDir`/prefabs that holds a LevelChunk.
std::vector<engine::ContentError> FallLineWarnings(const std::string& contentDir);

}  // namespace app
