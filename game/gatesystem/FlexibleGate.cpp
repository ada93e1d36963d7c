/*
 * Keeps a stretchable gate consistent with the distance between its two handles. A drag moves the
 * spline points and label, measures the length, derives the multiplier from it and then refreshes
 * colour, thickness, mesh, trigger and exit tube. `_currentLength` is the shared state:
 * UpdateValue and UpdateShape both read it, so it has to be set before they run. Set-up and the
 * end of the spawn animation go through the same two steps, and balls leaving the gate take their
 * position and velocity from the resulting spline.
 */
#include "game/gatesystem/FlexibleGate.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/spline/SplineMesh.h"
#include "engine/spline/SplinePath.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/WorldText.h"
#include "game/ballsystem/Ball.h"
#include "game/core/ColorManager.h"
#include "game/core/ColorPalette.h"
#include "game/gatesystem/FlexibleGateHandle.h"
#include "game/gatesystem/GateLength.h"
#include "game/gatesystem/GatesManager.h"

namespace game {

using engine::SplineSpace;
using engine::Vector3;

int FlexibleGate::BaseColor() {
    // Looked up on the first call and then kept, so recolouring during a drag does not repeat the
    // lookup.
    static const int id = engine::Material::BaseColorId();
    return id;
}

float FlexibleGate::ClampLength(float length) const {
    // std::clamp requires `minLength` to be no greater than `maxLength`.
    return std::clamp(length, minLength, maxLength);
}

Vector3 FlexibleGate::GetMiddlePoint() const {
    if (!rightHandle || !leftHandle) return transform().Position();
    return (rightHandle->transform().Position() + leftHandle->transform().Position()) * 0.5f;
}

bool FlexibleGate::ShouldIgnoreCollider(const engine::Collider* collider) const {
    return std::find(collidersToIgnore.begin(), collidersToIgnore.end(), collider) != collidersToIgnore.end();
}

// The exit direction lies across the bar, perpendicular to both the line between its ends and the
// spline normal at the middle. Without three spline points it is straight down.
Vector3 FlexibleGate::GetCrossDirection() const {
    if (!splinePath || splinePath->PointCount() < 3) return {0.0f, -1.0f, 0.0f};
    Vector3 d = splinePath->GetPointPosition(0) - splinePath->GetPointPosition(2);
    float length = glm::length(d);
    // Coinciding ends have no direction; a zero vector here avoids dividing by zero, and the
    // result is then zero too.
    d = length > 1e-5f ? d / length : Vector3(0.0f);
    Vector3 n = splinePath->GetPointNormal(1);
    Vector3 c = glm::cross(n, d);
    // The cross product may point to either side of the bar, depending on the normal and on which
    // end is which. Flipping an upward result keeps the exit on the lower side: (0, 1, 0) becomes
    // (0, -1, 0). For an upright bar the result is level and keeps its sign.
    if (glm::dot(c, Vector3(0.0f, 1.0f, 0.0f)) > 0.0f) c = -c;
    return c;
}

void FlexibleGate::PunchLabel(float duration) {
    if (!valueText) return;
    engine::Transform& label = valueText->transform();
    engine::TweenEngine* tweens = engine().GetSystem<engine::TweenEngine>();
    // A punch cut short leaves the label at some in-between scale. Stopping it and resetting to 1
    // first keeps quick repeats from adding up.
    if (tweens) tweens->Kill(label);
    label.SetLocalScale(Vector3(1.0f));
    if (!tweens) return;
    // The label can be destroyed while the punch runs, so the callback checks a Ref to it.
    engine::Ref<engine::WorldText> text(valueText);
    tweens->PunchScale(label, Vector3(0.2f), duration, 10.0f, 1.0f).OnComplete([text] {
        if (engine::WorldText* t = text.Get()) t->transform().SetLocalScale(Vector3(1.0f));
    });
}

// Maps length to multiplier in reverse, shortest giving `maxValue`. For instance, with lengths 2
// to 6 and values 10 down to 2, length 3 gives t = 0.25 and 10 - 8 * 0.25 = 8. `maxLength` must be
// greater than `minLength` for the division to hold.
void FlexibleGate::UpdateValue() {
    const float t = engine::Clamp01((_currentLength - minLength) / (maxLength - minLength));
    const float v = maxValue + (minValue - maxValue) * t;
    // Halves go to the even neighbour (5.5 gives 6, 4.5 gives 4): the default rounding mode.
    SetCurrentValue(static_cast<int32_t>(std::nearbyint(v)));
    // Written even when the number is unchanged, so the label is also right when the first
    // computed value equals the stored one.
    if (valueText) valueText->SetText("X" + std::to_string(_currentValue));
}

void FlexibleGate::SetCurrentValue(int32_t value) {
    // A drag recomputes the value on every move; without this check the label punch would restart
    // each time instead of only when the whole number changes.
    if (value == _currentValue) return;
    _currentValue = value;
    PunchLabel(0.2f);
}

// Applies the current length to everything visible and to the trigger. The spline points must
// already be in place, because the mesh and the exit tube are taken from them. Each part is
// optional and skipped when missing.
void FlexibleGate::UpdateShape() {
    _currentLength = ClampLength(_currentLength);
    const float t = (_currentLength - minLength) / (maxLength - minLength);
    const engine::Color c = gateColorGradient.Evaluate(t);
    if (gateMeshRenderer) gateMeshRenderer->GetMaterial().SetColor(BaseColor(), c);
    if (skinnedMeshRenderer) skinnedMeshRenderer->GetMaterial().SetColor(BaseColor(), c);
    // The middle point's size falls from 1 at the shortest length to 0.4 at the longest; halfway
    // it is 0.7.
    if (splinePath && canStretchGate && splinePath->PointCount() > 1)
        splinePath->SetPointSize(1, 1.0f - 0.6f * t);
    if (splineMesh && splinePath) {
        // The collider takes the mesh as it is: bring the mesh up to the moved points first.
        splinePath->RebuildImmediate();
        splineMesh->RefreshCollider();
    }
    if (triggerArea && rightHandle && leftHandle) {
        // Laid along the bar from handle to handle, a little longer so its ends are covered.
        Vector3 r = rightHandle->transform().Position(), l = leftHandle->transform().Position();
        engine::Transform& area = triggerArea->transform();
        area.SetPosition((r + l) * 0.5f);
        // With the handles on the same spot there is no direction to align to, so the world's x
        // axis is used.
        area.SetRight(glm::length(r - l) > 1e-5f ? r - l : Vector3(1.0f, 0.0f, 0.0f));
        // The unclamped handle distance is used, so the trigger spans the real gap even where
        // `_currentLength` has been limited. Handles 4 apart with a thickness of 0.5 give a box
        // 4.5 long; the depth is left as it was.
        Vector3 size{glm::length(r - l) + triggerThickness, triggerThickness, triggerArea->size.z};
        // Moving the gate without stretching it leaves the size equal, and the collider refresh is
        // skipped.
        if (size != _triggerSize) {
            _triggerSize = size;
            triggerArea->size = size;
            triggerArea->Refresh();
        }
    }
    if (spawnPoint && splinePath && splinePath->PointCount() > 1) {
        spawnPoint->transform().SetPosition(splinePath->GetPointPosition(1));
        // The tube's up axis points against the exit direction, so balls leave from its lower end.
        spawnPoint->transform().SetUp(-GetCrossDirection());
    }
    // Blend shape weights run from 0 to 100, so t = 0.25 becomes 25.
    if (skinnedMeshRenderer && skinnedMeshRenderer->BlendShapeCount() > 0)
        skinnedMeshRenderer->SetBlendShapeWeight(0, t * 100.0f);
}

// Rebuilds the gate from where the handles are now. The order matters: spline points first, then
// the length, then the value and shape that depend on them. With either handle missing nothing
// changes.
void FlexibleGate::DragUpdate() {
    if (!rightHandle || !leftHandle) return;
    const Vector3 r = rightHandle->transform().Position();
    const Vector3 l = leftHandle->transform().Position();
    const Vector3 m = (r + l) * 0.5f;
    if (splinePath && splinePath->PointCount() >= 3) {
        splinePath->SetPointPosition(0, r);
        splinePath->SetPointPosition(1, m);
        splinePath->SetPointPosition(2, l);
    }
    if (valueText) valueText->transform().SetPosition(m + valueTextOffset);
    // Clamping limits the value and the look only; the handles themselves are not moved.
    _currentLength = ClampLength(glm::length(r - l));
    UpdateValue();
    UpdateShape();
    // Done last, after both handle positions have been read for the spline and the length.
    if (updateRotation) {
        rightHandle->UpdateRotation();
        leftHandle->UpdateRotation();
    }
}

void FlexibleGate::OnMultiplay() {
    PunchLabel(0.25f);
    if (spawnBallFeedbacks) spawnBallFeedbacks->Play();
}

Vector3 FlexibleGate::GetSpawnPoint(Ball& ball) {
    // Spreading along the body takes precedence over the tube. The random parameter covers the
    // whole path from end to end; with neither option usable, the ball's own position is returned.
    if (spawnAlongBody && splinePath)
        return splinePath->EvaluatePosition(engine().random().Range(0.0f, 1.0f));
    if (hasTube && splinePath && splinePath->PointCount() > 1) return splinePath->GetPointPosition(1);
    return ball.transform().Position();
}

Vector3 FlexibleGate::GetVelocity(Ball&) {
    return GetCrossDirection() * spawnForce;
}

// Prepares the gate for play and marks it as initialised, which keeps OnStart from registering it.
// The manager argument is not used.
void FlexibleGate::Setup(GatesManager*, bool useTube) {
    _isInitialized = true;
    // The gradient has to be replaced before UpdateShape samples it below; without a manager or
    // palette the authored one stays.
    if (ColorManager* colors = ColorManager::Instance())
        if (const ColorPalette* palette = colors->CurrentPalette())
            gateColorGradient = palette->GateGradient();
    if (splinePath) splinePath->RebuildImmediate();
    if (setStartLength) {
        _currentLength = ClampLength(startLength);
        UpdateValue();
        UpdateShape();
        // Runs after the start length is applied and brings spline, label and trigger to the
        // handles, measuring the length from them again when both are set.
        DragUpdate();
    }
    hasTube = useTube;
    if (spawnPoint) spawnPoint->SetActive(useTube);
}

// Grows the gate from almost nothing to full size with a slight overshoot. Without a tween engine
// the scale is left alone.
void FlexibleGate::OnSpawn() {
    engine::TweenEngine* tweens = engine().GetSystem<engine::TweenEngine>();
    if (!tweens) return;
    engine::Ref<FlexibleGate> self(this);
    tweens
        ->LocalScale(transform(), Vector3(1.0f), 0.25f)
        // From a thousandth rather than nothing: the physics engine takes no shape of zero size.
        .SetFrom(Vector3(0.001f))
        .SetEase(engine::Ease::OutBack)
        .OnComplete([self] {
            // World positions below a scaled object shrink with it, so the handle distance is
            // measured only once the gate is back at full scale. The Ref covers a gate destroyed
            // in the meantime.
            FlexibleGate* gate = self.Get();
            if (!gate) return;
            if (gate->splinePath) gate->splinePath->RebuildImmediate();
            // If a handle is missing, the last known length is kept and still applied.
            if (gate->rightHandle && gate->leftHandle)
                gate->_currentLength = gate->ClampLength(glm::length(
                    gate->rightHandle->transform().Position() - gate->leftHandle->transform().Position()));
            gate->UpdateValue();
            gate->UpdateShape();
        });
}

void FlexibleGate::StartDrag(engine::Finger&, engine::Camera&) {
    _isDragging = true;
}

void FlexibleGate::UpdateDrag(engine::Finger&, engine::Camera&, FlexibleGateHandle&) {
    // The handle must already be at its new position, since DragUpdate reads both handles afresh
    // rather than taking the moved one.
    DragUpdate();
}

void FlexibleGate::CompleteDrag(engine::Finger&, engine::Camera&, FlexibleGateHandle& handle) {
    // Cleared before the event, so listeners find the gate no longer being dragged.
    _isDragging = false;
    OnHandleMoved.Invoke(&handle);
}

void FlexibleGate::OnStart() {
    // A gate that was set up before its start needs no registration here; others announce
    // themselves to the manager if there is one.
    if (_isInitialized) return;
    if (GatesManager* gates = GatesManager::Instance()) gates->RegisterNewGate(this);
}

void FlexibleGate::OnDisable() {
    // The spawn animation runs on this transform and is stopped with the gate; label punches run
    // on the label's transform.
    if (engine::TweenEngine* tweens = engine().GetSystem<engine::TweenEngine>()) tweens->Kill(transform());
}

void FlexibleGate::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<FlexibleGate>("FlexibleGate",
                                      "The gate the player stretches by its two handles: the shorter it is, "
                                      "the more each ball that crosses it becomes.")
        .BS_FIELD(spawnAlongBody,
                  "Multiplied balls appear at a random point along the gate instead of its middle.")
        .BS_FIELD(setStartLength, "Set-up applies startLength before aligning the spline with the handles.")
        .BS_FIELD(hasTube, "The gate has an exit tube (set by set-up).")
        .BS_FIELD(startLength, "Length the gate starts at when setStartLength is on.", "units")
        .BS_FIELD(spawnForce, "Exit speed of multiplied balls when the gate has a tube.", "units/s")
        .BS_FIELD(minLength, "Shortest length; the gate multiplies by maxValue there.", "units")
        .BS_FIELD(maxLength,
                  "Longest length, the farthest a handle may be from the other; the gate multiplies by "
                  "minValue there.",
                  "units")
        .BS_FIELD(updateRotation, "Handles turn to face each other after every drag.")
        .BS_FIELD(collidersToIgnore, "Obstacles that do not stop a handle.")
        .BS_FIELD(clampAxis, "Per-axis factor on the finger's movement when a handle is dragged.", "x")
        .BS_FIELD(skinnedMeshRenderer, "Optional deformable body, coloured and thinned by length.")
        .BS_FIELD(canStretchGate, "The middle thins as the gate lengthens.")
        .BS_FIELD(
            gateColorGradient,
            "Colour by length, short (0) to long (1); the palette's gate gradient replaces it at set-up.")
        .BS_FIELD(valueTextOffset, "Label position relative to the middle point.", "units")
        .BS_FIELD(valueText, "Shows \"X\" and the multiplier.")
        .BS_FIELD(minValue, "Multiplier at the longest length.", "x")
        .BS_FIELD(maxValue, "Multiplier at the shortest length.", "x")
        .BS_FIELD(spawnPoint, "The exit tube; follows the middle point.")
        .BS_FIELD(rightHandle, "The handle at control point 0.")
        .BS_FIELD(leftHandle, "The handle at control point 2.")
        .BS_FIELD(splinePath, "The three-point spline the bar follows.")
        .BS_FIELD(splineMesh, "The bar built along the spline.")
        .BS_FIELD(gateMeshRenderer, "The bar's renderer, coloured by length.")
        .BS_FIELD(spawnBallFeedbacks, "Played each time a ball leaves the gate.")
        .BS_FIELD(triggerArea, "The trigger balls enter, laid along the bar from handle to handle.")
        .BS_FIELD(triggerThickness,
                  "Thickness of the trigger across the bar, thicker than the bar so a fast ball cannot cross "
                  "it between two physics steps.",
                  "units")
        .BS_METHOD(OnSpawn)
        .Check([](const FlexibleGate& g, engine::ReadContext& ctx) {
            CheckGateLengths(g.minLength, g.maxLength, ctx);
        });
}

}  // namespace game
