/*
 * Gathers a level's figures in the last entry of _results. Begin adds that entry and sets
 * _inLevel; the gate and wallet callbacks, TimeFrame and CountUpgrades write to it while the flag
 * is set, and Finish fills in the totals and clears the flag. Finish takes the last entry as
 * given, so a Begin must have come before it.
 */
#include "game/autoplay/LevelTally.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "game/autoplay/ProcessClock.h"
#include "game/ballsystem/BallManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/core/UpgradeableValue.h"
#include "game/gatesystem/GatesManager.h"
#include "game/ui/UpgradeValueButton.h"
#include "kit/modules/gameloop/GameManager.h"
#include "kit/modules/levels/LevelsManager.h"
#include "kit/modules/wallet/Wallet.h"

namespace game {

namespace {

// Also false while there is no GameManager.
bool InPlay() {
    kit::GameManager* game = kit::GameManager::Instance();
    return game && game->CurrentGameState().Value() == kit::GameState::InGame;
}

}  // namespace

void LevelTally::Begin(LevelManager& manager) {
    _windowSeconds = 0.0;
    _windowFrames = 0;
    _wallInPlay = _gameInPlay = 0.0;
    // The values start the level at level 1; every level they climb in play is an upgrade bought.
    _values.clear();
    // The HUD is hidden until PLAY, so hidden buttons count too.
    for (UpgradeValueButton* b : manager.engine().FindObjectsOfType<UpgradeValueButton>(true))
        if (b->upgradeableValue)
            _values.push_back({b->upgradeableValue, b->upgradeableValue->CurrentLevel()});
    LevelResult result;
    if (kit::LevelsManager* levels = kit::LevelsManager::Instance())
        result.level = levels->CurrentLevelIndex();
    _results.push_back(result);
    _inLevel = true;
}

void LevelTally::CountGates(GatesManager& gates) {
    // The callback keeps `this`, so the tally must stay where it is while subscribed. It looks up
    // the last entry at each event, because Begin can move the vector's storage.
    _gatesSubscription = gates.OnGatesChanged.Subscribe([this] {
        if (_inLevel) ++_results.back().gatesBought;
    });
}

void LevelTally::CountMoney(kit::Wallet& wallet) {
    // The base for the first difference OnMoney takes.
    _lastMoney = wallet.CurrentAmount();
    _walletSubscription = wallet.OnWalletModified.Subscribe([this](kit::Wallet::WalletModifyData data) {
        OnMoney(data.CurrentAmount, static_cast<int>(data.Operation));
    });
}

void LevelTally::OnMoney(float amount, int operation) {
    const float delta = amount - _lastMoney;
    // Updated before the play check, so money moved outside play stays out of the next difference:
    // 100 to 150 before PLAY, then 150 to 140 in play, gives -10 and not 40.
    _lastMoney = amount;
    // Only money moved in play counts: the start amount and the BALL button's gift come before PLAY.
    if (!_inLevel || !InPlay()) return;
    // Operation and sign must agree, so a change made by any other operation counts as neither
    // earned nor spent.
    if (operation == static_cast<int>(kit::ModifyOperation::Add) && delta > 0.0f)
        _results.back().moneyEarned += static_cast<int64_t>(std::lround(delta));
    if (operation == static_cast<int>(kit::ModifyOperation::Remove) && delta < 0.0f)
        _results.back().moneySpent += static_cast<int64_t>(std::lround(-delta));
}

void LevelTally::TimeFrame(double frameSeconds, double cpuSeconds, double gameSeconds) {
    if (!_inLevel || !InPlay()) {
        // Drops the partial window, so frames before a break are not averaged with frames after
        // it.
        _windowSeconds = 0.0;
        _windowFrames = 0;
        return;
    }
    LevelResult& r = _results.back();
    _wallInPlay += frameSeconds;
    _gameInPlay += gameSeconds;
    _windowSeconds += cpuSeconds;
    // Sixty frames close a window: 0.3 s of processor time over them gives 1e3 * 0.3 / 60 = 5 ms a
    // frame. A window left unfilled never reaches the peak.
    if (++_windowFrames == 60) {
        r.peakSimulationMs = std::max(r.peakSimulationMs, 1e3 * _windowSeconds / _windowFrames);
        _windowSeconds = 0.0;
        _windowFrames = 0;
    }
    if (BallManager* balls = BallManager::Instance()) {
        r.peakLiveBalls = std::max<int64_t>(r.peakLiveBalls, static_cast<int64_t>(balls->PeakLiveBalls()));
        r.peakBallValue = std::max(r.peakBallValue, balls->PeakBallValue());
    }
}

void LevelTally::Finish(bool won, LevelManager* manager) {
    _inLevel = false;
    LevelResult& r = _results.back();
    r.won = won;
    if (kit::GameManager* game = kit::GameManager::Instance()) r.seconds = game->GameElapsedTime();
    // Balls counted by value, as the goals count them: what the stream would have made without a budget.
    if (BallManager* balls = BallManager::Instance()) {
        r.ballsSpawned = balls->ValueSpawned();
        r.peakLiveBalls = std::max<int64_t>(r.peakLiveBalls, static_cast<int64_t>(balls->PeakLiveBalls()));
        r.peakBallValue = std::max(r.peakBallValue, balls->PeakBallValue());
    }
    r.peakResidentMb = PeakResidentMb();
    // Ten game seconds in five wall seconds give 2; the check avoids dividing by zero when no
    // frame was in play.
    r.realTimeRatio = _wallInPlay > 0.0 ? _gameInPlay / _wallInPlay : 0.0;
    if (manager)
        if (Level* level = manager->CurrentLevel()) r.ballsScored = level->CurrentMainAdjective();
    CountUpgrades();
    if (won) ++_wins;
}

void LevelTally::CountUpgrades() {
    if (!_inLevel) return;
    // `level` refers into the stored pair, so writing it back leaves only further climbs for the
    // next call: last seen at 1 and now at 3 adds 2, then 0. A drop adds nothing but lowers the
    // base.
    for (auto& [value, level] : _values) {
        if (value->CurrentLevel() > level) _results.back().upgrades += value->CurrentLevel() - level;
        level = value->CurrentLevel();
    }
}

void LevelTally::CountExtraBall() {
    if (!_results.empty()) ++_results.back().extraBalls;
}

}  // namespace game
