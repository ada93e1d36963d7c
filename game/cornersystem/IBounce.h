#pragma once
// A course piece that throws the balls that strike it (reached through its BounceCornerArea).
namespace engine {
struct Collision;
}

namespace game {

class IBounce {
public:
    virtual ~IBounce() = default;
    /// A ball has struck the bouncer; `collision` is seen from the bouncer's side.
    virtual void Bounce(const engine::Collision& collision) = 0;
};

}  // namespace game
