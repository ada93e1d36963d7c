#pragma once
// An on-screen finger for staged recordings, drawn in place of the hidden system cursor: a pointer
// image that glides after the primary pointer, swaps to a "pressed" image while it is held, can fade
// in only while held, and leaves an expanding ring at every press (rings are used in turn and animate
// on real time, so a paused game does not stop them). The smoothing uses the physics fixed step, so
// it looks the same at any frame rate of a recording.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "kit/modules/creative/PrimaryPointer.h"

namespace engine {
class CanvasGroup;
class Image;
class TypeRegistry;
}  // namespace engine

namespace kit {

class CreativePointer : public engine::Component {
public:
    /// Fade in while pressed and out otherwise.
    bool showOnlyWhenHold = true;
    /// Fade rate: the share of the way to the target alpha per fixed step is fixedDeltaTime * fadeSpeed.
    float fadeSpeed = 20.0f;
    /// Follow rate, the same way.
    float moveSpeed = 20.0f;
    /// The pointer: its alpha fades and its position follows.
    engine::CanvasGroup* pointer = nullptr;
    /// Shown while the pointer is held.
    engine::Image* holdImage = nullptr;
    /// Shown while it is not.
    engine::Image* mainImage = nullptr;
    /// Presses leave rings.
    bool showClicks = true;
    /// The ring images, used in turn.
    std::vector<engine::Image*> clicks;
    /// Colour a ring fades to over 0.5 s.
    engine::Color fadeOutColor = engine::Color::White();
    /// Scale a ring grows to over 1 s.
    float clickMaxScale = 5.0f;
    /// Factor applied to the pointer position (pixels), component-wise.
    engine::Vector2 axis{1.0f, 1.0f};
    /// Added to the pointer position, pixels.
    engine::Vector2 offset{0.0f, 0.0f};

    void OnEnable() override;
    void OnUpdate() override;
    void OnFocusChanged(bool hasFocus) override;
    /// Stops the rings' animations and gives the system cursor back.
    void OnDisable() override;

    /// The ring the next press uses.
    int ClickIndex() const { return _clickIndex; }

    static void Register(engine::TypeRegistry& registry);

private:
    void ShowClick(const engine::Vector2& at);

    int _clickIndex = 0;
    PrimaryPointer _primary;
};

}  // namespace kit
