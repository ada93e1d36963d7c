#pragma once
// The bot's bookkeeping of the levels it plays: one LevelResult per level, opened when a level's scene
// is seen, filled in as it is played (money moved in play, gates bought, upgrades, the cost of its
// frames) and closed at the win, the loss or the run's end.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Subscription.h"
#include "game/autoplay/LevelResult.h"

namespace kit {
class Wallet;
}  // namespace kit

namespace game {

class GatesManager;
class LevelManager;
class UpgradeableValue;

class LevelTally {
public:
    /// Opens the result of the level `manager` has loaded (closing one still open as not won).
    void Begin(LevelManager& manager);
    /// Counts the gates `gates` places while a result is open, until the next call.
    void CountGates(GatesManager& gates);
    /// Counts the money `wallet` gains and loses in play from now on (a shared asset: once a run).
    void CountMoney(kit::Wallet& wallet);
    /// Stops counting money (the run is over).
    void StopCountingMoney() { _walletSubscription.End(); }
    /// Closes the open result: won or not, the time played, the balls, what `manager`'s level scored.
    void Finish(bool won, LevelManager* manager);
    /// Adds the levels the HUD's upgradeable values climbed since the last look.
    void CountUpgrades();
    /// Adds one frame of play: `frameSeconds` of wall time, `cpuSeconds` of the engine's thread and
    /// `gameSeconds` of game time. Frames outside play restart the second being averaged.
    void TimeFrame(double frameSeconds, double cpuSeconds, double gameSeconds);
    /// Counts an extra ball bought in the open level.
    void CountExtraBall();

    /// True while a result is open.
    bool InLevel() const { return _inLevel; }
    /// Levels won so far.
    int Wins() const { return _wins; }
    /// The levels played in order: the closed ones, then the open one (if any).
    const std::vector<LevelResult>& Results() const { return _results; }

private:
    void OnMoney(float amount, int operation);

    std::vector<LevelResult> _results;
    bool _inLevel = false;  // a result is open for the level in play
    int _wins = 0;
    engine::Subscription _gatesSubscription, _walletSubscription;
    float _lastMoney = 0.0f;
    // The upgradeable values of the HUD (shared assets) and the level each was last seen at.
    std::vector<std::pair<UpgradeableValue*, int32_t>> _values;
    // Frame timing: the second of play being averaged, and the wall and game time of the level's frames.
    double _windowSeconds = 0.0;
    int _windowFrames = 0;
    double _wallInPlay = 0.0, _gameInPlay = 0.0;
};

}  // namespace game
