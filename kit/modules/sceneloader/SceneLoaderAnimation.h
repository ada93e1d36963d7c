#pragma once
// The transition behind which the scene loader swaps scenes: FadeIn covers the screen, FadeOut
// uncovers it. Both run on unscaled time, so they play while the game's time scale is 0.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class SceneLoaderAnimation : public engine::Component {
public:
    /// Seconds of each fade.
    float duration = 0.5f;
    /// Group of the covering overlay.
    engine::CanvasGroup* canvasGroup = nullptr;

    /// Alpha from where it stands to 1 over `duration`; ends when the tween completes.
    virtual engine::Routine FadeIn();
    /// Alpha to 0 over `duration` after 0.1 s; ends when the tween completes.
    virtual engine::Routine FadeOut();

    static void Register(engine::TypeRegistry& registry);
};

/// A variant that slides a shape across the screen instead of fading.
class SceneLoaderAnimation2 : public SceneLoaderAnimation {
public:
    /// Anchored positions (x, y) the shape enters from and leaves to.
    engine::Vector3 from{-3000.0f, 0.0f, 0.0f};
    engine::Vector3 to{3000.0f, 0.0f, 0.0f};
    /// The shape on the overlay.
    engine::Image* circle = nullptr;

    engine::Routine FadeIn() override;
    engine::Routine FadeOut() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace kit
