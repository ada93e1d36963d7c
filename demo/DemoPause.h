#pragma once
// The demo's pause button: TogglePause (called by the button's authored onClick) freezes and resumes
// game time and says so on the button's label.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
class Text;
}  // namespace engine

namespace demo {

class DemoPause final : public engine::Component {
public:
    engine::Text* label = nullptr;
    std::string pauseText = "Pause";
    std::string resumeText = "Play";

    bool IsPaused() const { return _paused; }
    void TogglePause();
    void OnStart() override;

    static void Register(engine::TypeRegistry& registry);

private:
    bool _paused = false;
};

}  // namespace demo
