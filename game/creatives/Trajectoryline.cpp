/*
 * Turns a pointer drag into a flight preview and then a throw. While the pointer is held, each
 * update measures the pull from the press point, scales it by `power` and redraws the line;
 * release gives the same scaled pull to the rigid body. Line and body are optional, and each is
 * skipped when absent.
 */
#include "game/creatives/Trajectoryline.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "game/core/PlayPlane.h"

namespace game {

namespace {
constexpr int kLineSteps = 100;
const engine::Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};
}  // namespace

void Trajectoryline::Plot(const engine::Engine& e, const engine::Vector3& pos,
                          const engine::Vector3& velocity, int steps, std::vector<engine::Vector3>& points) {
    const auto* world = e.GetSystem<engine::PhysicsWorld>();
    const engine::Vector3 gravity = world ? world->Gravity() : kDefaultGravity;
    // Each point is five physics steps after the last (0.1 s at the default 0.02 s step).
    const float h = e.time().FixedDeltaTime() / 0.2f;
    // Gravity and velocity become distances per point, so the loop only adds. With h at 0.1 and a
    // launch straight up at 5, m starts at 0.5 and the first two points rise by 0.4019 and 0.3038.
    const engine::Vector3 g = gravity * h * h;
    engine::Vector3 m = velocity * h;
    engine::Vector3 p = pos;
    // The caller's vector is reused, so repeated previews of the same length need no new
    // allocation; zero or negative `steps` leaves it empty.
    points.resize(steps > 0 ? static_cast<size_t>(steps) : 0u);
    for (engine::Vector3& point : points) {
        m += g;
        p += m;
        point = p;
    }
}

void Trajectoryline::OnCreate() {
    _lr = GetComponent<engine::LineRenderer>();
    _rb = GetComponent<engine::Rigidbody>();
    _points.reserve(kLineSteps);
}

engine::Vector2 Trajectoryline::PointerOnPlane() const {
    engine::Camera* camera = engine::Camera::Main(engine());
    // Without a main camera the press point itself is returned, which makes the pull zero.
    if (!camera) return _startDragPos;
    return engine::Vector2(GetWorldPositionOnPlane(_pointer.Position(), *camera));
}

void Trajectoryline::OnUpdate() {
    const auto* input = engine().GetSystem<engine::TouchInput>();
    if (!input) return;
    _pointer.Update(*input);
    // The press point must be stored before the pull is measured below, or the first frame would
    // use the previous drag's start.
    if (_pointer.WentDown()) _startDragPos = PointerOnPlane();
    if (_pointer.Held()) {
        const engine::Vector2 pull = (PointerOnPlane() - _startDragPos) * power;
        const engine::Vector3 own = transform().Position();
        Plot(engine(), {own.x, own.y, 0.0f}, {pull.x, pull.y, 0.0f}, kLineSteps, _points);
        if (_lr) {
            _lr->SetPositions(_points);
            if (!_lr->Enabled()) _lr->SetEnabled(true);
        }
    } else if (_lr && _lr->Enabled()) {
        _lr->SetEnabled(false);
    }
    if (_pointer.WentUp() && _rb) {
        // Unlike the cannon, the throw goes the way of the pull.
        const engine::Vector2 pull = (PointerOnPlane() - _startDragPos) * power;
        _rb->SetVelocity({pull.x, pull.y, 0.0f});
    }
}

void Trajectoryline::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<Trajectoryline>("Trajectoryline", "A line preview of a shot's path.")
        .BS_FIELD(power, "Launch speed per world unit of pull.", "units/s per unit");
}

}  // namespace game
