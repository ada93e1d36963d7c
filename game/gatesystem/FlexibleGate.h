#pragma once
// The gate the player shapes: a bar along a spline of three points (right end, middle, left end)
// strung between two draggable handles. The handles' distance is the gate's length, held within
// [minLength, maxLength]; a shorter gate multiplies by more (maxValue at the shortest, minValue at the
// longest, rounded to a whole number). Its label reads "X" and the value, its colour comes from the
// palette's gradient by length, its middle thins as it lengthens, and it does not multiply while a
// handle is held.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Gradient.h"
#include "engine/core/Math.h"
#include "game/ballsystem/IBallMultiplier.h"

namespace engine {
class TypeRegistry;
class BoxCollider;
class Camera;
class Collider;
class FeedbackPlayer;
class Finger;
class GameObject;
class MeshRenderer;
class SkinnedMeshRenderer;
class SplineMesh;
class SplinePath;
class WorldText;
}  // namespace engine

namespace game {

class FlexibleGateHandle;
class GatesManager;

class FlexibleGate : public engine::Component, public IBallMultiplier {
public:
    /// Raised with the handle when a handle is released.
    engine::Event<FlexibleGateHandle*> OnHandleMoved;

    /// Multiplied balls appear at a random point along the gate instead of its middle.
    bool spawnAlongBody = false;
    /// Setup applies `startLength` before aligning the spline with the handles.
    bool setStartLength = false;
    /// The gate has an exit tube (replaced by Setup).
    bool hasTube = true;
    float startLength = 2.0f;
    /// Exit speed of multiplied balls when the gate has a tube (world units per second).
    float spawnForce = 5.0f;
    float minLength = 1.0f;
    /// Longest length; also the farthest a handle may be from the other.
    float maxLength = 3.0f;
    /// Handles turn to face each other after every drag update.
    bool updateRotation = false;
    /// Obstacles that do not stop a handle.
    std::vector<engine::Collider*> collidersToIgnore;
    /// Per-axis factor on the finger's movement when a handle is dragged.
    engine::Vector2 clampAxis{1.0f, 1.0f};
    /// Optional deformable body, coloured and morphed (blend shape 0) by length.
    engine::SkinnedMeshRenderer* skinnedMeshRenderer = nullptr;
    /// The middle point thins as the gate lengthens.
    bool canStretchGate = true;
    /// Colour by length fraction; replaced by the palette's gate gradient in Setup.
    engine::Gradient gateColorGradient;
    /// Label position relative to the middle point (world units).
    engine::Vector3 valueTextOffset{0.0f, 0.2f, 1.0f};
    engine::WorldText* valueText = nullptr;
    /// Multiplier at the longest length.
    float minValue = 2.0f;
    /// Multiplier at the shortest length.
    float maxValue = 6.0f;
    /// The exit tube; follows the middle point.
    engine::GameObject* spawnPoint = nullptr;
    /// Handle at control point 0.
    FlexibleGateHandle* rightHandle = nullptr;
    /// Handle at control point 2.
    FlexibleGateHandle* leftHandle = nullptr;
    engine::SplinePath* splinePath = nullptr;
    engine::SplineMesh* splineMesh = nullptr;
    engine::MeshRenderer* gateMeshRenderer = nullptr;
    engine::FeedbackPlayer* spawnBallFeedbacks = nullptr;
    /// The trigger balls enter, laid along the bar from handle to handle; `triggerThickness` across it
    /// (thicker than the bar, so a fast ball cannot cross it between two physics steps).
    engine::BoxCollider* triggerArea = nullptr;
    float triggerThickness = 0.45f;

    /// The shader's base colour property ("_BaseColor").
    static int BaseColor();

    // --- IBallMultiplier ---
    int32_t MultiplayAmount() const override { return _currentValue; }
    bool ShouldAdjustVelocity() const override { return hasTube; }
    engine::Vector3 VelocityDirection() const override { return GetCrossDirection(); }
    /// Restarts the label punch and plays spawnBallFeedbacks.
    void OnMultiplay() override;
    /// False while a handle is held.
    bool CanMultiplay() const override { return !_isDragging; }
    void StartMultiply(Ball&) override {}
    engine::Vector3 GetSpawnPoint(Ball& ball) override;
    /// The cross direction times spawnForce.
    engine::Vector3 GetVelocity(Ball& ball) override;

    /// Makes the gate ready: the palette's gradient, the spline rebuilt, the start length when asked,
    /// the tube shown or hidden. The manager is not kept.
    void Setup(GatesManager* gatesManager, bool useTube);
    /// Grow-in animation of a bought gate: from nothing to full size over 0.25 s.
    void OnSpawn();
    /// A handle was grabbed.
    void StartDrag(engine::Finger& finger, engine::Camera& dragCamera);
    /// A handle moved: spline, label, length, value, colour and shape follow the handles.
    void UpdateDrag(engine::Finger& finger, engine::Camera& dragCamera, FlexibleGateHandle& handle);
    /// A handle was released: not held any more, OnHandleMoved raised.
    void CompleteDrag(engine::Finger& finger, engine::Camera& dragCamera, FlexibleGateHandle& handle);
    /// Midpoint of the two handles' world positions.
    engine::Vector3 GetMiddlePoint() const;
    /// Whether `collider` is one of the obstacles handles ignore.
    bool ShouldIgnoreCollider(const engine::Collider* collider) const;
    /// The direction balls leave in: at right angles to the gate in the plane its normal faces,
    /// never upward.
    engine::Vector3 GetCrossDirection() const;

    bool IsDragging() const { return _isDragging; }
    bool IsInitialized() const { return _isInitialized; }
    float CurrentLength() const { return _currentLength; }
    int32_t CurrentValue() const { return _currentValue; }
    const engine::Vector2& ClampAxis() const { return clampAxis; }
    float MinLength() const { return minLength; }
    float MaxLength() const { return maxLength; }
    engine::Vector3 SpawnPoint() const { return GetMiddlePoint(); }

    /// A gate nobody has set up by its first frame (placed in a scene by hand) is registered with the
    /// gates manager, which sets it up.
    void OnStart() override;
    void OnDisable() override;
    static void Register(engine::TypeRegistry& registry);

private:
    void DragUpdate();
    void UpdateValue();
    void SetCurrentValue(int32_t value);
    void UpdateShape();
    void PunchLabel(float duration);
    float ClampLength(float length) const;

    bool _isDragging = false;
    bool _isInitialized = false;
    float _currentLength = 0.0f;
    int32_t _currentValue = 0;
    engine::Vector3 _triggerSize{0.0f};
};

}  // namespace game
