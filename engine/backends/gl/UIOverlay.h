#pragma once
// Draws an engine's UI after the scene: world-space texts (depth-tested against the scene, seen by
// the main camera), then the screen-space draw list of the UISystem: rectangles and sprites with
// rounded corners, texts from the glyph atlas, colours already multiplied by canvas-group alpha.
#include "engine/backends/gl/GLRenderer.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class UIOverlay final : public RenderOverlay {
public:
    void Draw(GLRenderer& renderer, Engine& engine, int width, int height) override;
    /// The list drawn last (tests look at it).
    const UIDrawList& LastList() const { return _list; }

private:
    UIDrawList _list;
};

}  // namespace engine
