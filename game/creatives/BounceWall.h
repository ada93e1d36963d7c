#pragma once
// A deflector the player slides over the play plane with a finger (the player controller reaches it
// as a draggable). It recoils against its `direction` child's forward axis.
#include "game/core/IDraggable.h"
#include "game/cornersystem/Bouncer.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class BounceWall : public Bouncer, public IDraggable {
public:
    void StartDrag(engine::Finger& finger, engine::Camera& dragCamera) override {
        Bouncer::StartDrag(finger, dragCamera);
    }
    void UpdateDrag(engine::Finger& finger, engine::Camera& dragCamera) override {
        Bouncer::UpdateDrag(finger, dragCamera);
    }
    void CompleteDrag(engine::Finger& finger, engine::Camera& dragCamera) override {
        Bouncer::CompleteDrag(finger, dragCamera);
    }
    static void Register(engine::TypeRegistry& registry);

protected:
    /// The direction child's forward axis times -0.2.
    engine::Vector3 RecoilPunch(const engine::Collision& collision) const override;
};

}  // namespace game
