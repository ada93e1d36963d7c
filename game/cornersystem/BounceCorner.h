#pragma once
// A deflector the player turns by a quarter with each tap (the player controller reaches it as a
// clickable). It recoils along the contact normal of the ball that strikes it.
#include "game/core/IClickable.h"
#include "game/cornersystem/Bouncer.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class BounceCorner : public Bouncer, public IClickable {
public:
    bool CanClick() const override { return Bouncer::CanClick(); }
    void OnClick() override { Bouncer::OnClick(); }
    static void Register(engine::TypeRegistry& registry);

protected:
    /// The first contact's normal times 0.2.
    engine::Vector3 RecoilPunch(const engine::Collision& collision) const override;
};

}  // namespace game
