/*
 * Guards the moves between game states and announces them. Each request checks the current state
 * first and returns false if it does not fit; otherwise it sets the state, whose change callback
 * triggers the state bus, and then triggers the action bus. EndGame is the shared way out for
 * winning, losing and reloading: it stops the timer and lifts a pause. Wallet amounts and scores
 * are cleared when the scene starts and again when a game starts.
 */
#include "kit/modules/gameloop/GameManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/TouchInput.h"
#include "kit/core/GameActionEvent.h"
#include "kit/modules/gameloop/GamePauseManager.h"
#include "kit/modules/levels/LevelsManager.h"
#include "kit/modules/sceneloader/SceneLoader.h"
#include "kit/modules/score/ScoreManager.h"
#include "kit/modules/sound/SoundManager.h"
#include "kit/modules/wallet/WalletsManager.h"

namespace kit {

// Construction does not notify: PreGame is never broadcast at start-up.
GameManager::GameManager()
    : _isGameOn(std::make_unique<StoreValueSimple<bool>>(false, [this](bool on) { OnIsGameOnChanged(on); })),
      _currentGameState(std::make_unique<StoreValue<GameState>>(
          GameState::PreGame, [this](GameState s) { OnCurrentStateChanged(s); })) {}

void GameManager::OnCreate() {
    GameStateEvent::Reset();
    s_instance = this;
    // A controller assigned beforehand is kept; the lookup just fills an empty field.
    if (!pauseManager) pauseManager = GetComponent<GamePauseManager>();
}

void GameManager::OnStart() {
    ResetGameValues();
}

void GameManager::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

float GameManager::Now() const {
    return static_cast<float>(engine().time().Elapsed());
}

// Started at 12 s, the game reads 8 at 20 s; ended at 42 s, it stays at 30. Before a first start
// both times are 0, so the result is 0.
float GameManager::GameElapsedTime() const {
    return _isGameOn->Value() ? Now() - _startGameAt : _endGameAt - _startGameAt;
}

void GameManager::ResetGameValues() {
    if (WalletsManager* wallets = WalletsManager::Instance()) wallets->ResetCurrentGameAmount();
    if (ScoreManager* scores = ScoreManager::Instance()) scores->ResetAllScores();
}

void GameManager::OnCurrentStateChanged(GameState newState) {
    GameStateEvent::Trigger(newState, false);
}

// An empty hook for subclasses; the base class broadcasts state changes, not this flag.
void GameManager::OnIsGameOnChanged(bool) {}

void GameManager::EndGame() {
    // A second call, such as a reload after a win, keeps the first end time, so the elapsed time
    // does not grow.
    if (_isGameOn->Value()) {
        _endGameAt = Now();
        _isGameOn->SetValue(false);
    }
    // After a win or a loss the state is no longer InGame, which SetPause would refuse: the pause panel
    // would stay over the end menu with time frozen.
    if (pauseManager) pauseManager->EndPause();
}

static void PlayNamed(const char* name) {
    if (SoundManager* sound = SoundManager::Instance()) sound->TryPlay(name);
}

bool GameManager::StartGame() {
    if (_currentGameState->Value() != GameState::PreGame) {
        if (useDebug)
            engine::Log::Info("Can't <color=yellow>Start</color> Game, current State is not PreGame!");
        return false;
    }
    // Set before the state changes, so OnCurrentStateChanged already finds the new game's start
    // time.
    _startGameAt = Now();
    _currentGameState->SetValue(GameState::InGame);
    _isGameOn->SetValue(true);
    GameActionEvent::Trigger(GameAction::StartGame, useDebug);
    PlayNamed("Start Game");
    // Comes after the action broadcast, so the reset has the last word on current-game amounts and
    // scores.
    ResetGameValues();
    return true;
}

bool GameManager::WinGame() {
    if (_currentGameState->Value() != GameState::InGame) {
        if (useDebug) engine::Log::Info("Can't <color=yellow>Win</color> Game, current State is not InGame!");
        return false;
    }
    // Leaving InGame comes first: a further WinGame or LoseGame raised during the steps below is
    // refused, so a game ends one way.
    _currentGameState->SetValue(GameState::Win);
    EndGame();
    GameActionEvent::Trigger(GameAction::WinGame, useDebug);
    // Advances the level after the action is triggered, so the trigger goes out while the level
    // just won is still current.
    if (LevelsManager* levels = LevelsManager::Instance()) levels->WinCurrentLevel();
    PlayNamed("Win Game");
    return true;
}

bool GameManager::LoseGame() {
    if (_currentGameState->Value() != GameState::InGame) {
        if (useDebug)
            engine::Log::Info("Can't <color=yellow>Lose</color> Game, current State is not InGame!");
        return false;
    }
    // The same order as winning, but the level is left as it is.
    _currentGameState->SetValue(GameState::Lose);
    EndGame();
    GameActionEvent::Trigger(GameAction::LoseGame, useDebug);
    PlayNamed("Lose Game");
    return true;
}

bool GameManager::ReloadGame() {
    SceneLoader* loader = SceneLoader::Instance();
    // The loader is asked first, so a refusal leaves the running game, its timer and any pause
    // untouched.
    if (!loader || !loader->ReloadCurrentScene({})) return false;
    // The state value is not changed here; the reloaded scene brings a new GameManager that begins
    // in PreGame.
    EndGame();
    GameActionEvent::Trigger(GameAction::ReloadGame, useDebug);
    return true;
}

void GameManager::OnUpdate() {
    // A player's build has no shortcuts: Left Shift + W on a desktop browser would win the level.
    if (!debugControl || !engine().DeveloperTools()) return;
    const engine::TouchInput* input = engine().GetSystem<engine::TouchInput>();
    if (!input || !input->GetKey(engine::Key::LeftShift)) return;
    // Each shortcut on its own: several may fire in one frame, in this order.
    if (input->GetKeyDown(engine::Key::S)) StartGame();
    if (input->GetKeyDown(engine::Key::W)) WinGame();
    // W and L in one frame give a win, since WinGame has already left InGame when LoseGame checks.
    // S and W together start a game and win it at once.
    if (input->GetKeyDown(engine::Key::L)) LoseGame();
    if (input->GetKeyDown(engine::Key::R)) ReloadGame();
    if (input->GetKeyDown(engine::Key::P) && pauseManager)
        pauseManager->SetPause(!pauseManager->IsPaused().Value());
}

void GameManager::Register(engine::TypeRegistry& r) {
    // Authored events keep the plain names StartGame, WinGame, LoseGame and ReloadGame, but these
    // are bound to the wrappers that drop the bool result. EndGame returns nothing and is bound
    // directly.
    r.RegisterComponent<GameManager>("GameManager",
                                     "The game loop: the state of the game (before, in, after), starting, "
                                     "winning and losing it, and the actions that move between them.")
        .BS_FIELD(useDebug, "Log refused requests and the actions passed around.")
        .BS_FIELD(
            debugControl,
            "Turn on the development keys with Left Shift held: S start, W win, L lose, R restart, P pause.")
        .BS_FIELD(pauseManager, "The pause controller, on the same object.")
        .BS_METHOD(EndGame)
        .Method("StartGame", &GameManager::StartGameFromEvent)
        .Method("WinGame", &GameManager::WinGameFromEvent)
        .Method("LoseGame", &GameManager::LoseGameFromEvent)
        .Method("ReloadGame", &GameManager::ReloadGameFromEvent);
}

}  // namespace kit
