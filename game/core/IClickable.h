#pragma once
// An object in the world that reacts to a tap (found by the player controller under the finger on
// its click layers).
namespace game {

class IClickable {
public:
    virtual ~IClickable() = default;
    /// Whether a tap is accepted now.
    virtual bool CanClick() const = 0;
    /// Reacts to the tap.
    virtual void OnClick() = 0;
};

}  // namespace game
