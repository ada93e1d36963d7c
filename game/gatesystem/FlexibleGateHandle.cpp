/*
 * Turns finger movement into a handle position, working from points saved at the grab. Each update
 * takes the finger's whole offset on the play plane and adds it to the handle's starting position,
 * so limits applied in one frame do not carry into the next. The wanted position is then read as a
 * direction and a distance from the other handle, and it is that distance which obstacles and
 * length limits change. Once the handle is placed, the gate's own UpdateDrag runs so that it can
 * follow. StartDrag has to come before UpdateDrag, because the saved points are only written
 * there.
 */
#include "game/gatesystem/FlexibleGateHandle.h"

#include <algorithm>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/fx/OutlineHighlight.h"
#include "engine/input/Finger.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenEngine.h"
#include "game/core/PlayPlane.h"
#include "game/gatesystem/FlexibleGate.h"

namespace game {

using engine::Vector3;

namespace {
// Free movement keeps the handles at least the gate's minimum apart; an obstacle may bring them
// this close.
constexpr float kObstacleFloor = 0.5f;

// Returns the unit vector of `v` and hands its length back through `length`, which is written in
// both cases. Vectors of 1e-5 or shorter give zero instead of a division by almost nothing, so two
// handles on the same spot yield no direction.
Vector3 DirectionOrZero(const Vector3& v, float& length) {
    length = glm::length(v);
    return length > 1e-5f ? v / length : Vector3(0.0f);
}
}  // namespace

void FlexibleGateHandle::OnCreate() {
    _currentPosition = transform().Position();
}

void FlexibleGateHandle::StartDrag(engine::Finger& finger, engine::Camera& dragCamera) {
    _startMouseWorldPos = GetWorldPositionOnPlane(finger.ScreenPosition(), dragCamera);
    _startPosition = transform().Position();
    if (outline) outline->Show();
    _triggeredShake = false;
    if (flexibleGate) flexibleGate->StartDrag(finger, dragCamera);
}

void FlexibleGateHandle::UpdateDrag(engine::Finger& finger, engine::Camera& dragCamera) {
    if (!flexibleGate || !nextHandle) return;
    const Vector3 w = GetWorldPositionOnPlane(finger.ScreenPosition(), dragCamera);
    const engine::Vector2& axis = flexibleGate->ClampAxis();
    // The axis factors scale the offset, not the position, so a factor of 0 locks that axis at its
    // starting value. With a start x of 1, a finger moved from 0.5 to 0.9 and a factor of 0.5, x
    // becomes 1 + 0.4 * 0.5 = 1.2. The depth stays that of the grab.
    const Vector3 p{_startPosition.x + (w.x - _startMouseWorldPos.x) * axis.x,
                    _startPosition.y + (w.y - _startMouseWorldPos.y) * axis.y, _startPosition.z};
    const Vector3 o = nextHandle->transform().Position();
    float h = 0.0f;
    // `u` points from the wanted position to the other handle, so `o - u * d` below is the point
    // at distance d from the other handle, on the finger's side.
    const Vector3 u = DirectionOrZero(o - p, h);

    // Only the first hit is examined (as the physics query returns them).
    bool obstacle = false;
    float obstacleDistance = 0.0f;
    engine::PhysicsWorld* world = engine().GetSystem<engine::PhysicsWorld>();
    if (world && h > 1e-5f) {
        // The ray runs outward from the other handle to the wanted position, so an obstacle is
        // found even when the finger has already jumped past it.
        if (world->RaycastAll(o, -u, _hits, h, hitLayer) > 0 &&
            !flexibleGate->ShouldIgnoreCollider(_hits[0].collider)) {
            obstacle = true;
            obstacleDistance = _hits[0].distance;
        }
    }

    const float maxLength = flexibleGate->MaxLength();
    if (obstacle) {
        // Tested before the length limits, so this one clamp also enforces the maximum. A hit at
        // 0.3 places the handle at 0.5, and a hit at 1.8 with a maximum of 3 places it at 1.8.
        // std::clamp requires maxLength to be at least kObstacleFloor.
        transform().SetPosition(o - u * std::clamp(obstacleDistance, kObstacleFloor, maxLength));
    } else if (h > maxLength) {
        transform().SetPosition(o - u * maxLength);
        flexibleGate->UpdateDrag(finger, dragCamera, *this);
        // One jerk per stretch: re-armed by a free move inside the limits, or by the next grab.
        if (!_triggeredShake) {
            _triggeredShake = true;
            nextHandle->ShakeBody();
        }
        // The gate was already updated in this branch, so falling through would update it twice.
        return;
    } else if (h < flexibleGate->MinLength()) {
        transform().SetPosition(o - u * flexibleGate->MinLength());
    } else {
        _triggeredShake = false;
        _currentPosition = p;
        transform().SetPosition(p);
    }
    flexibleGate->UpdateDrag(finger, dragCamera, *this);
}

void FlexibleGateHandle::CompleteDrag(engine::Finger& finger, engine::Camera& dragCamera) {
    if (outline) outline->Hide();
    if (flexibleGate) flexibleGate->CompleteDrag(finger, dragCamera, *this);
}

void FlexibleGateHandle::ShakeBody() {
    if (_shakePlaying || !body) return;
    engine::TweenEngine* tweens = engine().GetSystem<engine::TweenEngine>();
    if (!tweens) return;
    _shakePlaying = true;
    float length = 0.0f;
    Vector3 d = nextHandle
                    ? DirectionOrZero(nextHandle->transform().Position() - transform().Position(), length)
                    : Vector3(0.0f);
    engine::Ref<FlexibleGateHandle> self(this);
    // `d` has length 1, so the punch is a tenth of a unit. The flag is cleared when the tween is
    // killed, and the callback goes through a Ref because the handle may be gone by then.
    tweens->PunchPosition(body->transform(), d * 0.1f, 0.2f, 10.0f, 1.0f).OnKill([self] {
        if (FlexibleGateHandle* h = self.Get()) h->_shakePlaying = false;
    });
}

void FlexibleGateHandle::UpdateRotation() {
    if (!nextHandle) return;
    float length = 0.0f;
    transform().SetRight(
        DirectionOrZero(nextHandle->transform().Position() - transform().Position(), length));
}

const engine::EnumTable<GateHandleType>& NameTable(GateHandleType) {
    // Both objects are static, so the returned reference outlives the call. The unnamed parameter
    // only picks this overload by its enum type.
    static constexpr engine::EnumEntry<GateHandleType> names[] = {{GateHandleType::Right, "Right"},
                                                                  {GateHandleType::Left, "Left"}};
    static constexpr engine::EnumTable<GateHandleType> table("GateHandleType", names);
    return table;
}

void FlexibleGateHandle::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<FlexibleGateHandle>(
         "FlexibleGateHandle",
         "One end of a flexible gate that the player drags: follows the finger within the gate's length "
         "limits and stops against obstacles.")
        .BS_FIELD(hitLayer, "Layers of the obstacles that stop the handle.")
        .BS_FIELD(outline, "Shown while the handle is held.")
        .BS_FIELD(flexibleGate, "The gate this handle shapes.")
        .BS_FIELD(nextHandle, "The other handle of the same gate.")
        .BS_FIELD(body, "The visible part that jerks when the gate is pulled to its full length.")
        .BS_FIELD(handleType, "Which end it is: Right (control point 0) or Left (control point 2).");
}

}  // namespace game
