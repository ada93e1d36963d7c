#pragma once
// The start-up scene's component: loads the first playable scene in the background with a progress
// slider, lets it replace the splash scene while the overlay stays on top and fades, then goes away.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
class Slider;
}  // namespace engine

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class SplashScreen : public engine::Component {
public:
    std::string sceneToOpen = "Game";
    bool useSlider = true;
    engine::Slider* slider = nullptr;
    engine::CanvasGroup* sliderCanvasGroup = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;

    void OnCreate() override;

    static void Register(engine::TypeRegistry& registry);

private:
    engine::Routine LoadRoutine(std::string scene);
    void ShowSlider();
};

}  // namespace kit
