#pragma once
// The autoplay bot: plays the Game scene as a player would, with one finger, through the input path a
// touch screen takes. It looks at the scene after every frame and taps or drags at the screen positions
// of what it wants (menu buttons by their rectangles, gate handles, corners and walls projected by the
// camera): PLAY, the flexible gates shortened where the ball stream crosses them, gates and upgrades
// bought when the money is there, bounce corners turned and bounce walls slid the way that fills the
// goal fastest, the ad closed and RESUME, NEXT LEVEL after a win. Without touch it is the player who
// only taps through the menus. It keeps what each level took: game time, balls, money, purchases.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/FrameDriver.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace kit {
class Wallet;
}  // namespace kit

namespace game {
class BounceCorner;
class FlexibleGate;
class FlexibleGateHandle;
class GatesManager;
class Level;
class LevelManager;
class UpgradeableValue;
}  // namespace game

namespace app {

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

/// What one level took. Times are seconds of game time from PLAY (paused time does not count).
struct LevelResult {
    int level = 0;  // the level's number in the cycle, 1 first
    bool won = false;
    double seconds = 0.0;  // to the win, or played so far
    int64_t ballsSpawned = 0;
    int64_t ballsScored = 0;
    int64_t moneyEarned = 0;
    int64_t moneySpent = 0;
    int gatesBought = 0;
    int upgrades = 0;
    int extraBalls = 0;
    // What the level cost to run. The simulation time is the processor time of the main thread between
    // two of the bot's looks (the engine's step: game, physics and, in a window, drawing), averaged over
    // each second of play; the peak is the heaviest such second.
    int64_t peakLiveBalls = 0;
    int32_t peakBallValue = 0;
    double peakSimulationMs = 0.0;
    /// The process's peak resident memory by the level's end, in MiB (0 where it cannot be read).
    double peakResidentMb = 0.0;
    /// Game seconds played for each wall second of the level's frames (0 before any).
    double realTimeRatio = 0.0;
};

class Bot final : public FrameDriver {
public:
    explicit Bot(BotSettings settings = {});
    ~Bot() override;

    void SceneLoading(engine::Engine& engine) override;
    bool BeforeFrame(engine::Engine& engine, engine::InputScript::Sink& input) override;
    void RunEnded(engine::Engine& engine) override;

    /// The levels played in order: the won ones, then the one in play when the run ended (if any).
    const std::vector<LevelResult>& Results() const { return _results; }

private:
    // One frame of a gesture: the finger goes down, moves, lifts, or stays where it is.
    struct Touch {
        enum class Kind { Down, Move, Up, Hold } kind = Kind::Hold;
        engine::Vector2 at{0.0f};
    };
    // What the bot has seen of a flexible gate.
    struct GateMemory {
        std::vector<engine::Vector3> crossings;  // where balls were about to cross it, newest last
        size_t next = 0;                         // ring position in `crossings`
        int failedDrags = 0;
        int drags = 0;
        float wantedLength = 0.0f;  // what the last reshape aimed at, until the next look
    };
    // A course piece tried each way round (a corner's turns, a wall's places), measured by how fast
    // the goal fills.
    struct Trial {
        int way = 0;             // the way being measured (a corner: quarter turns made so far)
        int scoredAtStart = -1;  // goal count when the way's measure began, -1 before
        double measureFrom = -1.0;
        bool measured = false;  // the current way has been measured
        int best = 0;
        float bestRate = -1.0f;  // balls a second into the goal the best way
        bool done = false;
        engine::Vector3 base{0.0f};  // a wall's place before the trial
    };

    bool Decide(engine::Engine& engine, engine::InputScript::Sink& input);
    void TimeFrame(double frameSeconds, double cpuSeconds, double gameSeconds);
    void StartLevel(game::LevelManager& manager);
    void FinishLevel(bool won);
    void CountUpgrades();
    void Play();
    void PlayAsNewcomer();
    /// True once when the level has moved on to another chunk, which it then remembers.
    bool EnterChunk(const game::Level& level);
    void SampleBalls();
    bool TendGates();
    bool ShortenGate(game::FlexibleGate& gate, GateMemory& memory);
    bool Shop();
    bool CanBeginTrial(bool start) const;
    /// One look at a trial's current way; false once it is measured.
    bool Measuring(Trial& trial, const std::string& what);
    void NextWay(Trial& trial);
    bool TendCorners(bool start);
    bool TendWalls(bool start);
    bool TapButton(const char* what, engine::GameObject* object);
    bool TapActionButton(int type);
    void QueueTap(const engine::Vector2& at);
    void QueueDrag(const engine::Vector2& from, const engine::Vector2& to);
    bool ScreenPoint(const engine::Vector3& world, engine::Vector2& screen) const;
    bool IsTappable(engine::GameObject& object, engine::Vector2& at) const;
    int ScoredInChunk() const;
    void OnMoney(float amount, int operation);
    double Now() const;

    BotSettings _settings;
    engine::Engine* _engine = nullptr;
    engine::Camera* _camera = nullptr;
    std::vector<Touch> _gesture;  // frames still to play, first at the back
    int _waitFrames = 0;
    uint64_t _frame = 0;

    engine::Ref<game::LevelManager> _levelManager;
    engine::Ref<game::GatesManager> _gatesManager;
    kit::Wallet* _wallet = nullptr;
    engine::EventHandle _walletHandle{};
    float _lastMoney = 0.0f;
    std::vector<LevelResult> _results;
    bool _inLevel = false;  // a result is open for the level in play
    int _wins = 0;
    std::map<uint64_t, GateMemory> _gates;
    std::map<uint64_t, Trial> _corners;
    std::map<uint64_t, Trial> _walls;
    // The newcomer: what the hints have shown it, and the corners and walls of the chunk it has
    // touched since.
    bool _knowsCorners = false, _knowsWalls = false, _knowsGates = false;
    float _wallSlide = 0.0f, _handleTravel = 0.0f;
    std::vector<engine::GameObject*> _learntButtons;  // buttons a pulse once showed the newcomer
    float _lastRepeatBuy = -1.0f;
    std::set<uint64_t> _touchedInChunk;
    // The upgradeable values of the HUD (shared assets) and the level each was last seen at.
    std::vector<std::pair<game::UpgradeableValue*, int32_t>> _values;
    int _chunk = -1;
    double _chunkSince = 0.0;  // game time the current chunk became current
    // Frame timing: when the bot last handed the frame back, the game time then, and the second of
    // play being averaged.
    double _returnedAt = -1.0, _cpuAtReturn = 0.0;
    double _gameAtReturn = 0.0;
    double _windowSeconds = 0.0;
    int _windowFrames = 0;
    double _wallInPlay = 0.0, _gameInPlay = 0.0;
};

}  // namespace app
