#pragma once
// An object in the world that follows a held finger (found by the player controller under the finger
// on its drag layers). `dragCamera` is the camera the controller casts from.
namespace engine {
class Camera;
class Finger;
}  // namespace engine

namespace game {

class IDraggable {
public:
    virtual ~IDraggable() = default;
    /// Once, when a finger goes down on the object.
    virtual void StartDrag(engine::Finger& finger, engine::Camera& dragCamera) = 0;
    /// Every frame while that finger is held.
    virtual void UpdateDrag(engine::Finger& finger, engine::Camera& dragCamera) = 0;
    /// Once, when that finger is lifted.
    virtual void CompleteDrag(engine::Finger& finger, engine::Camera& dragCamera) = 0;
};

}  // namespace game
