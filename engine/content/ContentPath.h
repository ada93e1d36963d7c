#pragma once
// Handles to content files that are drawn or played rather than read as fields: textures, sprites,
// audio clips and fonts, each named by its path under the content folder ("textures/ball.png").
// Loading reports a path that names no file; the systems that draw or play them open the file.
#include <string>

namespace engine {

/// A path under the content folder, typed by what the file holds so fields cannot be mixed up.
template <class Tag>
struct ContentPath {
    std::string path;  // empty means none

    bool Empty() const { return path.empty(); }
    friend bool operator==(const ContentPath&, const ContentPath&) = default;
};

struct TextureTag {};
struct SpriteTag {};
struct AudioClipTag {};
struct FontTag {};

using TexturePath = ContentPath<TextureTag>;
using SpritePath = ContentPath<SpriteTag>;
using AudioClipPath = ContentPath<AudioClipTag>;
using FontPath = ContentPath<FontTag>;

}  // namespace engine
