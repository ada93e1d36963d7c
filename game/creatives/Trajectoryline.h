#pragma once
// A pointer-driven launcher for staged recordings: press anywhere, pull, and the line on this object
// shows the flight path; on release this object's own rigid body is thrown in the direction of the
// pull. Plot, the path preview, is shared with the aim-and-shoot cannon.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "kit/modules/creative/PrimaryPointer.h"

namespace engine {
class Engine;
class LineRenderer;
class Rigidbody;
class TypeRegistry;
}  // namespace engine

namespace game {

class Trajectoryline : public engine::Component {
public:
    /// Speed per world unit of pull.
    float power = 5.0f;

    /// Points of the flight from `pos` at `velocity` under the physics world's gravity, five physics
    /// steps apart, written over `points` (`steps` of them). The first point already includes one
    /// step of gravity; there is no drag.
    static void Plot(const engine::Engine& engine, const engine::Vector3& pos,
                     const engine::Vector3& velocity, int steps, std::vector<engine::Vector3>& points);

    void OnCreate() override;
    void OnUpdate() override;

    static void Register(engine::TypeRegistry& registry);

private:
    engine::Vector2 PointerOnPlane() const;

    engine::LineRenderer* _lr = nullptr;
    engine::Rigidbody* _rb = nullptr;
    engine::Vector2 _startDragPos{0.0f};
    kit::PrimaryPointer _pointer;
    std::vector<engine::Vector3> _points;
};

}  // namespace game
