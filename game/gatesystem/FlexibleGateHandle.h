#pragma once
// One end of a flexible gate: the player grabs it and it follows the finger over the play plane,
// within the gate's length limits and short of obstacles, asking the gate to rebuild after every
// move. Outlined while held; when the gate is pulled to full length the other handle jerks once.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumTable.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"
#include "game/core/IDraggable.h"

namespace engine {
class TypeRegistry;
class GameObject;
class OutlineHighlight;
}  // namespace engine

namespace game {

class FlexibleGate;

enum class GateHandleType : int32_t { Right = 0, Left = 1 };
const engine::EnumTable<GateHandleType>& NameTable(GateHandleType);

class FlexibleGateHandle : public engine::Component, public IDraggable {
public:
    /// Obstacles that stop the handle.
    engine::LayerMask hitLayer = engine::LayerMask::None();
    /// Shown while the handle is held.
    engine::OutlineHighlight* outline = nullptr;
    FlexibleGate* flexibleGate = nullptr;
    /// The other handle of the same gate.
    FlexibleGateHandle* nextHandle = nullptr;
    /// The visible part that jerks.
    engine::GameObject* body = nullptr;
    GateHandleType handleType = GateHandleType::Right;

    FlexibleGate* GetFlexibleGate() const { return flexibleGate; }
    GateHandleType HandleType() const { return handleType; }

    // --- IDraggable ---
    void StartDrag(engine::Finger& finger, engine::Camera& dragCamera) override;
    void UpdateDrag(engine::Finger& finger, engine::Camera& dragCamera) override;
    void CompleteDrag(engine::Finger& finger, engine::Camera& dragCamera) override;

    /// Turns the handle's right axis towards the other handle.
    void UpdateRotation();
    /// The short jerk towards the other handle (dropped while one plays).
    void ShakeBody();

    bool IsShakePlaying() const { return _shakePlaying; }

    void OnCreate() override;
    static void Register(engine::TypeRegistry& registry);

private:
    bool _triggeredShake = false;
    bool _shakePlaying = false;
    engine::Vector3 _startMouseWorldPos{0.0f};
    engine::Vector3 _startPosition{0.0f};
    engine::Vector3 _currentPosition{0.0f};
    std::vector<engine::RaycastHit> _hits;  // the obstacle query's results, kept between frames
};

}  // namespace game
