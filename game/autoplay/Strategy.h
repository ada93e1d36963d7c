#pragma once
// A way of playing the course of a level (the bot's own search, or the newcomer's hints), called by
// the bot while the game is in play and nothing else needs doing.
#include <cstdint>

namespace game {

struct AutoplayContext;

class Strategy {
public:
    explicit Strategy(AutoplayContext& context) : _context(context) {}
    virtual ~Strategy() = default;
    Strategy(const Strategy&) = delete;
    Strategy& operator=(const Strategy&) = delete;

    /// A new level's scene is in play: forget what was seen of the last one's pieces.
    virtual void LevelStarted() {}
    /// Looks at the course after frame `frame` of play, also while the bot waits between two touches.
    virtual void Look(uint64_t /*frame*/) {}
    /// Plans the next touches on the course or the HUD, if any.
    virtual void Play() = 0;

protected:
    AutoplayContext& _context;
};

}  // namespace game
