#include "kit/modules/creative/CreativePointer.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Platform.h"
#include "engine/input/TouchInput.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

namespace kit {

namespace {
// Touches the object only on a change, as OnUpdate asks for both images every frame.
void SetActive(engine::Image* image, bool active) {
    if (image && image->gameObject().ActiveSelf() != active) image->gameObject().SetActive(active);
}
}  // namespace

void CreativePointer::OnEnable() {
    // The on-screen finger stands in for the system cursor from the start.
    engine().platform().SetCursorVisible(false);
}

// The argument is ignored: the cursor is hidden again on losing focus as well as on gaining it.
void CreativePointer::OnFocusChanged(bool) {
    engine().platform().SetCursorVisible(false);
}

void CreativePointer::OnDisable() {
    if (auto* tweens = engine().GetSystem<engine::TweenEngine>())
        for (engine::Image* ring : clicks) {
            if (!ring) continue;
            // ShowClick starts two tweens per ring, the colour on the image and the scale on its
            // transform, so both targets are killed.
            tweens->Kill(*ring);
            tweens->Kill(ring->transform());
        }
    engine().platform().SetCursorVisible(true);
}

void CreativePointer::OnUpdate() {
    const auto* input = engine().GetSystem<engine::TouchInput>();
    if (!input) return;
    // Must run once per frame, before Held and WentDown are read: a second call would make a new
    // press look like an old one.
    _primary.Update(*input);
    const bool held = _primary.Held();
    SetActive(holdImage, held);
    SetActive(mainImage, !held);

    const float step = engine().time().FixedDeltaTime();
    if (pointer && showOnlyWhenHold) {
        // With a fixed step of 0.02 s and fadeSpeed 20, t is 0.4, so alpha rises 0, 0.4, 0.64 over
        // two updates. The clamp stops high speeds from overshooting.
        const float t = engine::Clamp01(step * fadeSpeed);
        pointer->SetAlpha(engine::Lerp(pointer->Alpha(), held ? 1.0f : 0.0f, t));
    }
    // Position (100, 200) with axis (-1, 1) and offset (1080, 0) gives (980, 200): mirrored, then
    // shifted back on screen.
    const engine::Vector2 target = _primary.Position() * axis + offset;
    if (pointer)
        if (auto* rect = pointer->GetComponent<engine::RectTransform>()) {
            // A touch (no mouse hovering before it) starts where the finger lands instead of gliding in
            // from wherever the pointer was left.
            const bool jump = _primary.WentDown() && !input->HasMousePosition();
            const float t = jump ? 1.0f : engine::Clamp01(moveSpeed * step);
            rect->SetScreenPosition(rect->ScreenPosition() + (target - rect->ScreenPosition()) * t);
        }
    if (showClicks && _primary.WentDown()) ShowClick(target);
}

void CreativePointer::ShowClick(const engine::Vector2& at) {
    if (clicks.empty()) return;
    engine::Image* ring = clicks[static_cast<size_t>(_clickIndex) % clicks.size()];
    // With three rings the index runs 0, 1, 2, 0. It moves on before the null check below, so an
    // empty slot costs one press its ring but does not block the rotation.
    _clickIndex = (_clickIndex + 1) % static_cast<int>(clicks.size());
    auto* tweens = engine().GetSystem<engine::TweenEngine>();
    if (!ring || !tweens) return;
    ring->gameObject().SetActive(true);
    // A quick series of presses can reach a ring that is still animating; its old tweens would
    // fight the new ones.
    tweens->Kill(*ring);
    tweens->Kill(ring->transform());
    // Where the press was, not where the gliding pointer has got to.
    if (auto* rect = ring->GetComponent<engine::RectTransform>()) rect->SetScreenPosition(at);
    // On real time: a paused game (time scale 0) does not stop the rings.
    tweens->LocalScale(ring->transform(), engine::Vector3(clickMaxScale), 1.0f)
        .SetFrom(engine::Vector3(0.0f))
        .SetUnscaledTime();
    // The colour is done after half a second, while the ring keeps growing for another half.
    engine::ColorTo(*tweens, *ring, fadeOutColor, 0.5f).SetFrom(engine::Color::White()).SetUnscaledTime();
}

void CreativePointer::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<CreativePointer>(
         "CreativePointer",
         "An on-screen finger for recorded promotional videos: follows the pointer, changes its picture "
         "while pressed and leaves rings where it taps.")
        .BS_FIELD(showOnlyWhenHold, "Show the pointer only while pressed; it fades in and out.")
        .BS_FIELD(fadeSpeed,
                  "How fast the pointer fades: each fixed step goes fixedDeltaTime x fadeSpeed of the way to "
                  "the target alpha.",
                  "1/s")
        .BS_FIELD(moveSpeed, "How fast the pointer follows the finger, the same way.", "1/s")
        .BS_FIELD(pointer, "The pointer image that fades and follows.")
        .BS_FIELD(holdImage, "Shown while the pointer is pressed.")
        .BS_FIELD(mainImage, "Shown while it is not.")
        .BS_FIELD(showClicks, "Leave a ring where each press lands.")
        .BS_FIELD(clicks, "The ring images, used in turn.")
        .BS_FIELD(fadeOutColor, "Colour a ring fades to over half a second.")
        .BS_FIELD(clickMaxScale, "Scale a ring grows to over a second.", "x")
        .BS_FIELD(axis, "Multiplies the pointer's screen position, axis by axis (-1 mirrors).", "x")
        .BS_FIELD(offset, "Added to the pointer's screen position.", "px");
}

}  // namespace kit
