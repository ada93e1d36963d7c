#pragma once
// Draws an engine's UI after the scene: world-space texts (depth-tested against the scene, seen by
// the main camera), then the screen-space draw list of the UISystem: rectangles and sprites with
// rounded corners, texts from the glyph atlas, colours already multiplied by canvas-group alpha.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/backends/gl/GLRenderer.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class Font;
class Texture;

class UIOverlay final : public RenderOverlay {
public:
    void Draw(GLRenderer& renderer, Engine& engine, int width, int height) override;
    /// The list drawn last (tests look at it).
    const UIDrawList& LastList() const { return _list; }

private:
    // Lookups by the views the draw list holds, through a reused key string: no allocation per item.
    Font* FontFor(std::string_view path);
    Texture* SpriteFor(std::string_view path);

    UIDrawList _list;
    std::string _key;
    std::string _wrapped;  // a word-wrapped text being drawn; its storage is reused
    std::unordered_map<std::string, Font*> _fonts;
    std::unordered_map<std::string, std::shared_ptr<Texture>> _sprites;
};

}  // namespace engine
