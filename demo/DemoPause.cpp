/*
 * Flips a flag, sets the engine's time scale from it and puts on the label what the next press
 * will do.
 */
#include "demo/DemoPause.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace demo {

void DemoPause::OnStart() {
    if (label) label->SetText(_paused ? resumeText : pauseText);
}

void DemoPause::TogglePause() {
    _paused = !_paused;
    // Resuming writes 1 rather than a remembered scale, so another scale set before the pause does
    // not come back.
    engine().time().SetTimeScale(_paused ? 0.0f : 1.0f);
    if (label) label->SetText(_paused ? resumeText : pauseText);
}

void DemoPause::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<DemoPause>(
         "DemoPause", "The demo's pause button: freezes and resumes game time and says which on its label.")
        .BS_FIELD(label, "The button's label.")
        .BS_FIELD(pauseText, "The label while the game runs.")
        .BS_FIELD(resumeText, "The label while the game is paused.")
        .BS_METHOD(TogglePause);
}

}  // namespace demo
