#pragma once
// Keeps a UI element that sits on a screen edge clear of the parts of a tall phone's screen that the
// system covers (the notch or camera cut-out at the top, the home bar at the bottom).
//
// Screens up to `tallFromAspect` (height over width; 16:9 is 1.78) have no such band and the element
// stays where it was authored. On taller ones the element moves in from each edge it is anchored to:
// down by `topInset` from the top, up by `bottomInset` from the bottom, in by `sideInset` from the
// sides (canvas units). The element's anchors say its edge: both anchors at 1 on y is the top, both
// at 0 the bottom; an element stretched along an axis is not moved on it. Followed every frame, so a
// window resized across the threshold moves the element at once.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
class TypeRegistry;
}  // namespace engine

namespace kit {

class SafeAreaInset : public engine::Component {
public:
    /// Canvas units kept clear below the top edge on a tall screen.
    float topInset = 90.0f;
    /// Canvas units kept clear above the bottom edge on a tall screen.
    float bottomInset = 60.0f;
    /// Canvas units kept clear inside the left and right edges on a tall screen.
    float sideInset = 0.0f;
    /// Height over width from which a screen counts as tall (18:9).
    float tallFromAspect = 2.0f;

    /// The offset the element gets on a canvas of `canvasSize` (canvas units), for its anchors.
    engine::Vector2 Offset(const engine::Vector2& canvasSize) const;

    void OnEnable() override;
    void OnUpdate() override;

    static void Register(engine::TypeRegistry& registry);

private:
    void Apply();

    engine::RectTransform* _rect = nullptr;
    engine::Vector2 _applied{0.0f, 0.0f};  // the inset added to the anchored position now
};

}  // namespace kit
