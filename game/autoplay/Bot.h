#pragma once
// The autoplay bot: plays the Game scene as a player would, with one finger, through the input path a
// touch screen takes. It looks at the scene after every frame and taps or drags at the screen positions
// of what it wants: PLAY, the course as its strategy plays it (its own search, or the newcomer's
// hints), the ad closed and RESUME, NEXT LEVEL after a win. Without touch it is the player who only
// taps through the menus. It keeps what each level took: game time, balls, money, purchases.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/autoplay/AutoplayContext.h"
#include "game/autoplay/FrameDriver.h"
#include "game/autoplay/LevelResult.h"

namespace game {

class LevelManager;
class Strategy;

struct BotSettings {
    /// False: the player who never touches the course or the HUD, only the menus.
    bool touch = true;
    /// The newcomer: does only what the game's hints show (the gesture of a hint on the course, a tap
    /// on a HUD button while it pulses), and once the hint of corners or walls has shown, taps each
    /// corner and slides each wall of a chunk once as the hint did; nothing of the bot's own search.
    bool newcomer = false;
    /// Levels to win before the bot ends the run; 0 plays on until the run ends.
    int levels = 0;
    /// The level to begin with (its number in the cycle, 1 first), written to the save before the
    /// scene loads; 0 keeps the saved one.
    int startLevel = 0;
};

class Bot final : public FrameDriver {
public:
    explicit Bot(BotSettings settings = {});
    ~Bot() override;

    void SceneLoading(engine::Engine& engine) override;
    bool BeforeFrame(engine::Engine& engine, engine::InputScript::Sink& input) override;
    void RunEnded(engine::Engine& engine) override;

    /// The levels played in order: the won ones, then the one in play when the run ended (if any).
    const std::vector<LevelResult>& Results() const { return _context.tally.Results(); }
    /// The chunk the bot's strategy last saw in play (index, -1 before any) and since when.
    const ChunkWatch& Chunk() const { return _context.chunk; }

private:
    bool Decide(engine::Engine& engine, engine::InputScript::Sink& input);
    void StartLevel(LevelManager& manager);
    bool TapActionButton(int type);

    BotSettings _settings;
    AutoplayContext _context;
    std::unique_ptr<Strategy> _strategy;  // null for the player who does not touch the course
    int _waitFrames = 0;
    uint64_t _frame = 0;
    // Frame timing: when the bot last handed the frame back, and the thread's and the game's time then.
    double _returnedAt = -1.0, _cpuAtReturn = 0.0;
    double _gameAtReturn = 0.0;
};

}  // namespace game
