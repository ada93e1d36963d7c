/*
 * Runs the bot one frame at a time: BeforeFrame times the frame just run, and Decide either plays
 * the next planned touch or looks at the scene and plans a new one. A planned gesture plays to its
 * end before anything else is decided. The LevelManager instance stands for the level: when it
 * changes, StartLevel closes the open tally and resets what was kept for the old one. After that
 * the game state chooses between a menu button and the strategy.
 */
#include "game/autoplay/Bot.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/save/SaveFile.h"
#include "engine/services/LocalAdNetwork.h"
#include "game/autoplay/NewcomerStrategy.h"
#include "game/autoplay/ProcessClock.h"
#include "game/autoplay/SearchStrategy.h"
#include "game/core/LevelManager.h"
#include "game/gatesystem/GatesManager.h"
#include "kit/modules/gameloop/GameManager.h"
#include "kit/modules/gameloop/GamePauseManager.h"
#include "kit/modules/levels/LevelsManager.h"
#include "kit/ui/ActionButton.h"

namespace game {

namespace {

using kit::ActionButton;

// Frames between two of the bot's actions.
constexpr int kActionGapFrames = 6;

}  // namespace

Bot::Bot(BotSettings settings) : _settings(settings) {
    if (_settings.touch)
        _strategy = _settings.newcomer
                        ? std::unique_ptr<Strategy>(std::make_unique<NewcomerStrategy>(_context))
                        : std::make_unique<SearchStrategy>(_context);
}

Bot::~Bot() = default;

void Bot::SceneLoading(engine::Engine& engine) {
    if (_settings.startLevel <= 0) return;
    if (auto* save = engine.GetSystem<engine::SaveFile>()) {
        // The level played and the number the player sees.
        save->SetInt(kit::LevelsManager::CurrentLevelIndexStoreKey, _settings.startLevel);
        save->SetInt(kit::LevelsManager::CurrentContinuesLevelIndexStoreKey, _settings.startLevel);
        save->Commit();
    }
}

bool Bot::BeforeFrame(engine::Engine& engine, engine::InputScript::Sink& input) {
    // The time since the bot last returned is the frame the engine just ran; the bot's own looking is
    // left out of it.
    const double now = WallSeconds(), cpu = ThreadSeconds();
    // _returnedAt stays negative until the first call has returned, so that call has no frame to
    // time.
    if (_returnedAt >= 0.0)
        _context.tally.TimeFrame(now - _returnedAt, cpu - _cpuAtReturn,
                                 engine.time().Elapsed() - _gameAtReturn);
    const bool more = Decide(engine, input);
    _returnedAt = WallSeconds();
    _cpuAtReturn = ThreadSeconds();
    _gameAtReturn = engine.time().Elapsed();
    return more;
}

bool Bot::Decide(engine::Engine& engine, engine::InputScript::Sink& input) {
    _context.engine = &engine;
    ++_frame;
    // While a gesture plays, nothing below runs: no new level is noticed and no wait counts down.
    if (_context.fingers.PlayNext(input)) return true;
    kit::GameManager* game = kit::GameManager::Instance();
    LevelManager* manager = LevelManager::Instance();
    if (!game || !manager) return true;  // between scenes
    // Has to come before the looks below, which write to the result and use the managers that
    // StartLevel sets up.
    if (_context.levelManager.Get() != manager) StartLevel(*manager);
    _context.view.Look(engine);
    const kit::GameState state = game->CurrentGameState().Value();
    if (state == kit::GameState::InGame) {
        // Upgrades and the strategy's look come before the wait check, so both go on during the
        // gap between actions.
        _context.tally.CountUpgrades();
        if (_strategy) _strategy->Look(_frame);
    }
    if (_waitFrames > 0) {
        --_waitFrames;
        return true;
    }

    // An interstitial covers everything; a tap closes it.
    if (auto* ads = engine.GetSystem<engine::LocalAdNetwork>(); ads && ads->IsShowing()) {
        if (engine::GameObject* card = ads->InterstitialCard()) _context.TapButton("the ad", card);
        // Set even when the card could not be tapped, so the next try comes after 30 counted
        // frames either way.
        _waitFrames = 30;
        return true;
    }
    switch (state) {
        case kit::GameState::PreGame:
            TapActionButton(static_cast<int>(ActionButton::ActionButtonType::StartGame));
            break;
        case kit::GameState::InGame: {
            auto* pause = engine.FindObjectOfType<kit::GamePauseManager>();
            if (pause && pause->IsPaused().Value()) {
                TapActionButton(static_cast<int>(ActionButton::ActionButtonType::UnPause));
                break;
            }
            if (_strategy && manager->CanPlay()) _strategy->Play();
            break;
        }
        case kit::GameState::Win:
        case kit::GameState::Lose:
            // Win and Lose last for many frames; InLevel is false after the first Finish, so a win
            // is counted once.
            if (_context.tally.InLevel())
                _context.tally.Finish(state == kit::GameState::Win, _context.levelManager.Get());
            // With levels at 3, the third win ends the run here, before the next level is asked
            // for.
            if (_settings.levels > 0 && _context.tally.Wins() >= _settings.levels) return false;
            // NEXT LEVEL on the win menu, TRY AGAIN on the lose menu.
            TapActionButton(static_cast<int>(ActionButton::ActionButtonType::RestartGame));
            break;
        default:
            break;
    }
    // Only a look that planned nothing starts the gap; after a gesture has played out, the bot
    // decides again on the next frame.
    if (_context.fingers.Empty() && _waitFrames == 0) _waitFrames = kActionGapFrames;
    return true;
}

void Bot::RunEnded(engine::Engine& engine) {
    _context.engine = &engine;
    if (_context.tally.InLevel()) _context.tally.Finish(false, _context.levelManager.Get());
    _context.tally.StopCountingMoney();
    // Goes together with ending the subscription: StartLevel subscribes to the wallet only while
    // this pointer is null.
    _context.wallet = nullptr;
}

void Bot::StartLevel(LevelManager& manager) {
    // Must run before the new manager is stored, or the old result would be given the new level's
    // score.
    if (_context.tally.InLevel()) _context.tally.Finish(false, _context.levelManager.Get());
    _context.levelManager = &manager;
    _context.gatesManager = GatesManager::Instance();
    if (_strategy) _strategy->LevelStarted();
    _context.chunk.Forget();
    _context.tally.Begin(manager);
    if (GatesManager* gates = _context.gatesManager.Get()) {
        _context.tally.CountGates(*gates);
        // The wallet is a shared asset: one subscription serves the whole run.
        if (!_context.wallet && gates->moneyWallet) {
            _context.wallet = gates->moneyWallet;
            _context.tally.CountMoney(*_context.wallet);
        }
    }
}

bool Bot::TapActionButton(int type) {
    // Goes on past a button of the right type that cannot be tapped, so another of that type can
    // still take the tap.
    for (ActionButton* b : _context.engine->FindObjectsOfType<ActionButton>())
        if (static_cast<int>(b->type) == type && _context.TapButton(ToString(b->type), &b->gameObject()))
            return true;
    return false;
}

}  // namespace game
