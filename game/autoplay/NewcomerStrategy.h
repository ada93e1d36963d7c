#pragma once
// The newcomer's way of playing: only what the game's hints show (the gesture of a hint on the course,
// a tap on a HUD button while it pulses), and once a hint of gates, corners or walls has shown, each
// gate, corner and wall of a chunk once, as the hint did; nothing of the bot's own search.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/autoplay/Strategy.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class NewcomerStrategy final : public Strategy {
public:
    using Strategy::Strategy;

    void Play() override;

private:
    // What the hints have shown it, and the corners and walls of the chunk it has touched since.
    bool _knowsCorners = false, _knowsWalls = false, _knowsGates = false;
    float _wallSlide = 0.0f, _handleTravel = 0.0f;
    // A button a pulse once showed the newcomer, by its path, which outlives the scene's reload.
    struct LearntButton {
        std::string path;
        engine::Ref<engine::GameObject> button;
    };
    std::vector<LearntButton> _learntButtons;
    float _lastRepeatBuy = -1.0f;
    std::set<uint64_t> _touchedInChunk;
};

}  // namespace game
