#pragma once
// A level's drag hint: stops its hint effect (and plays a closing one) the first time the player
// moves a handle of the watched flexible gate. It subscribes only when created, so once disabled it
// stays deaf even if enabled again.
#include "engine/core/Component.h"
#include "engine/core/Subscription.h"

namespace engine {
class FeedbackPlayer;
class TypeRegistry;
}  // namespace engine

namespace game {

class FlexibleGate;
class FlexibleGateHandle;

class LevelIntro : public engine::Component {
public:
    /// The gate whose handle moves end the hint.
    FlexibleGate* flexibleGate = nullptr;
    /// The hint effect, stopped on a handle move (optional).
    engine::FeedbackPlayer* line = nullptr;
    /// Played on a handle move (optional).
    engine::FeedbackPlayer* stopAction = nullptr;

    void OnCreate() override;
    void OnDisable() override;
    static void Register(engine::TypeRegistry& registry);

private:
    void OnHandleMoved(FlexibleGateHandle* handle);

    engine::Subscription _handleMoved;
};

}  // namespace game
