#pragma once
// Something that plays a run from inside it, frame by frame, through the same input path a finger or
// an input script takes (the autoplay bot). The headless and window runs call it before every frame.
#include "engine/input/InputScript.h"

namespace engine {
class Engine;
}  // namespace engine

namespace game {

class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    /// The engine is set up and the first scene is about to load (the save is open).
    virtual void SceneLoading(engine::Engine& /*engine*/) {}
    /// Looks at the engine after the last frame and queues this frame's input; false ends the run.
    virtual bool BeforeFrame(engine::Engine& engine, engine::InputScript::Sink& input) = 0;
    /// The run is over (its time is up or the driver ended it); the scene is still loaded.
    virtual void RunEnded(engine::Engine& /*engine*/) {}
};

}  // namespace game
