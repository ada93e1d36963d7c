#pragma once
// Handles to content files that are drawn or played rather than read as fields: textures, sprites,
// audio clips and fonts, each named by its path under the content folder ("textures/ball.png").
// Loading reports a path that names no file; the systems that draw or play them open the file.
// A path must stay inside the content folder: absolute paths and ".." climbing above it are refused
// wherever content is opened, so a content file can never make the game read the rest of the disk.
#include <string>
#include <string_view>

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

/// Why `path` would leave the content folder ("an absolute path", "\"..\" climbs out of the content
/// folder"), or "" when it stays inside. Judged on the text alone, before anything is opened.
std::string ContentPathEscape(std::string_view path);

}  // namespace engine
