#pragma once
// Textures read from the content folder, one shared Texture per path for the whole run.
#include <memory>

#include "engine/content/ContentPath.h"

namespace engine {

class Texture;

/// The texture at a content path ("textures/ball.png"), read once through the current engine's
/// AssetStore (the path as given when there is none). nullptr for an empty path; a file that cannot
/// be read is logged once and gives nullptr.
std::shared_ptr<Texture> LoadTexture(const TexturePath& path);

}  // namespace engine
