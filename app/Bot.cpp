#include "app/Bot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/TouchInput.h"
#include "engine/render/Camera.h"
#include "engine/save/SaveFile.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/ballsystem/Ball.h"
#include "game/ballsystem/BallManager.h"
#include "game/ballsystem/Goal.h"
#include "game/core/Level.h"
#include "game/core/LevelChunk.h"
#include "game/core/LevelManager.h"
#include "game/core/UpgradeableValue.h"
#include "game/cornersystem/BounceCorner.h"
#include "game/creatives/BounceWall.h"
#include "game/gatesystem/FlexibleGate.h"
#include "game/gatesystem/FlexibleGateHandle.h"
#include "game/gatesystem/GatesManager.h"
#include "game/ui/ButtonHint.h"
#include "game/ui/BuyGateButton.h"
#include "game/ui/CourseHint.h"
#include "game/ui/SpawnBallButton.h"
#include "game/ui/UpgradeValueButton.h"
#include "kit/modules/gameloop/GameManager.h"
#include "kit/modules/gameloop/GamePauseManager.h"
#include "kit/modules/levels/LevelsManager.h"
#include "kit/modules/wallet/Wallet.h"
#include "kit/ui/ActionButton.h"
#include "kit/ui/Hint.h"

namespace app {

namespace {

using engine::Vector2;
using engine::Vector3;
using kit::ActionButton;

// The finger the bot plays with (the mouse is finger 0).
constexpr int kFinger = 1;
// Frames a drag takes from the handle to its target, and frames between two of the bot's actions.
constexpr int kDragFrames = 8;
constexpr int kActionGapFrames = 6;
// Ball positions remembered per gate, and how many make a picture of the stream.
constexpr size_t kCrossingsKept = 64;
constexpr size_t kCrossingsNeeded = 20;
// Reshapes of one gate in one chunk, so that a gate that never lands where it should is left be.
constexpr int kMaxDragsPerGate = 6;
// Seconds a newcomer watches a hint before doing what it shows.
constexpr float kNewcomerWatches = 1.0f;
// A corner's trial: seconds for the stream to settle after a turn, then seconds measured.
constexpr double kTrialSettle = 0.6;
constexpr double kTrialMeasure = 1.8;
constexpr double kTrialMeasureMost = 5.0;
constexpr int kTrialBallsToTell = 6;
// Seconds of a chunk's play before a trial of a corner or a wall may begin (the gates are tended and
// the first purchases made), and before one begins though no ball has scored yet.
constexpr double kTrialAfter = 2.5;
constexpr double kTrialUnscored = 6.0;

uint64_t Key(const engine::Object& o) {
    return (static_cast<uint64_t>(o.Id().generation) << 32) | o.Id().index;
}

Vector2 Flat(const Vector3& v) {
    return {v.x, v.y};
}

// The multiplier a flexible gate shows at `length`, as the gate computes it.
float GateValue(const game::FlexibleGate& gate, float length) {
    const float span = gate.MaxLength() - gate.MinLength();
    const float t = span > 0.0f ? std::clamp((length - gate.MinLength()) / span, 0.0f, 1.0f) : 0.0f;
    return std::round(gate.maxValue + (gate.minValue - gate.maxValue) * t);
}

// Balls out of a gate of `length` centred at `centre` (along its axis) for every ball that arrives
// at the positions `along`: the caught ones multiplied, the others passing by once.
float Yield(const game::FlexibleGate& gate, const std::vector<float>& along, float centre, float length) {
    const float value = GateValue(gate, length);
    float out = 0.0f;
    for (float a : along) out += std::abs(a - centre) <= length * 0.5f ? value : 1.0f;
    return out;
}

}  // namespace

Bot::Bot(BotSettings settings) : _settings(settings) {}

Bot::~Bot() = default;

double Bot::Now() const {
    return _engine ? _engine->time().Elapsed() : 0.0;
}

void Bot::SceneLoading(engine::Engine& engine) {
    if (_settings.startLevel <= 0) return;
    if (auto* save = engine.GetSystem<engine::SaveFile>()) {
        // The level played and the number the player sees.
        save->SetInt(kit::LevelsManager::CurrentLevelIndexStoreKey, _settings.startLevel);
        save->SetInt(kit::LevelsManager::CurrentContinuesLevelIndexStoreKey, _settings.startLevel);
        save->Commit();
    }
}

namespace {

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Processor time of this thread, the one the engine steps on: what a frame cost whatever else the
// machine runs meanwhile.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The process's peak resident set (VmHWM), in MiB; 0 where /proc does not tell.
double PeakResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0.0;
}

}  // namespace

bool Bot::BeforeFrame(engine::Engine& engine, engine::InputScript::Sink& input) {
    // The time since the bot last returned is the frame the engine just ran; the bot's own looking is
    // left out of it.
    const double now = WallSeconds(), cpu = ThreadSeconds();
    if (_returnedAt >= 0.0)
        TimeFrame(now - _returnedAt, cpu - _cpuAtReturn, engine.time().Elapsed() - _gameAtReturn);
    const bool more = Decide(engine, input);
    _returnedAt = WallSeconds();
    _cpuAtReturn = ThreadSeconds();
    _gameAtReturn = engine.time().Elapsed();
    return more;
}

void Bot::TimeFrame(double frameSeconds, double cpuSeconds, double gameSeconds) {
    kit::GameManager* game = kit::GameManager::Instance();
    if (!_inLevel || !game || game->CurrentGameState().Value() != kit::GameState::InGame) {
        _windowSeconds = 0.0;
        _windowFrames = 0;
        return;
    }
    LevelResult& r = _results.back();
    _wallInPlay += frameSeconds;
    _gameInPlay += gameSeconds;
    _windowSeconds += cpuSeconds;
    if (++_windowFrames == 60) {
        r.peakSimulationMs = std::max(r.peakSimulationMs, 1e3 * _windowSeconds / _windowFrames);
        _windowSeconds = 0.0;
        _windowFrames = 0;
    }
    if (game::BallManager* balls = game::BallManager::Instance()) {
        r.peakLiveBalls = std::max<int64_t>(r.peakLiveBalls, static_cast<int64_t>(balls->PeakLiveBalls()));
        r.peakBallValue = std::max(r.peakBallValue, balls->PeakBallValue());
    }
}

bool Bot::Decide(engine::Engine& engine, engine::InputScript::Sink& input) {
    _engine = &engine;
    ++_frame;
    if (!_gesture.empty()) {
        const Touch t = _gesture.back();
        _gesture.pop_back();
        if (t.kind == Touch::Kind::Down) input.Finger(kFinger, engine::FingerPhase::Down, t.at);
        if (t.kind == Touch::Kind::Move) input.Finger(kFinger, engine::FingerPhase::Move, t.at);
        if (t.kind == Touch::Kind::Up) input.Finger(kFinger, engine::FingerPhase::Up, t.at);
        return true;
    }
    kit::GameManager* game = kit::GameManager::Instance();
    game::LevelManager* manager = game::LevelManager::Instance();
    if (!game || !manager) return true;  // between scenes
    if (_levelManager.Get() != manager) StartLevel(*manager);
    _camera = engine::Camera::Main(engine);
    const kit::GameState state = game->CurrentGameState().Value();
    if (state == kit::GameState::InGame) {
        CountUpgrades();
        SampleBalls();
    }
    if (_waitFrames > 0) {
        --_waitFrames;
        return true;
    }

    // An interstitial covers everything; a tap closes it.
    if (auto* ads = engine.GetSystem<engine::LocalAdNetwork>(); ads && ads->IsShowing()) {
        if (engine::GameObject* card = ads->InterstitialCard()) TapButton("the ad", card);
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
            if (_settings.touch && manager->CanPlay()) _settings.newcomer ? PlayAsNewcomer() : Play();
            break;
        }
        case kit::GameState::Win:
        case kit::GameState::Lose:
            if (_inLevel) FinishLevel(state == kit::GameState::Win);
            if (_settings.levels > 0 && _wins >= _settings.levels) return false;
            // NEXT LEVEL on the win menu, TRY AGAIN on the lose menu.
            TapActionButton(static_cast<int>(ActionButton::ActionButtonType::RestartGame));
            break;
        default:
            break;
    }
    if (_gesture.empty() && _waitFrames == 0) _waitFrames = kActionGapFrames;
    return true;
}

void Bot::RunEnded(engine::Engine& engine) {
    _engine = &engine;
    if (_inLevel) FinishLevel(false);
    if (_wallet) _wallet->OnWalletModified.Remove(_walletHandle);
    _wallet = nullptr;
}

void Bot::StartLevel(game::LevelManager& manager) {
    if (_inLevel) FinishLevel(false);
    _levelManager = &manager;
    _gatesManager = game::GatesManager::Instance();
    _gates.clear();
    _corners.clear();
    _walls.clear();
    _chunk = -1;
    _windowSeconds = 0.0;
    _windowFrames = 0;
    _wallInPlay = _gameInPlay = 0.0;
    // The values start the level at level 1; every level they climb in play is an upgrade bought.
    _values.clear();
    // The HUD is hidden until PLAY, so hidden buttons count too.
    for (game::UpgradeValueButton* b : manager.engine().FindObjectsOfType<game::UpgradeValueButton>(true))
        if (b->upgradeableValue)
            _values.push_back({b->upgradeableValue, b->upgradeableValue->CurrentLevel()});
    LevelResult result;
    if (kit::LevelsManager* levels = kit::LevelsManager::Instance())
        result.level = levels->CurrentLevelIndex();
    _results.push_back(result);
    _inLevel = true;
    if (game::GatesManager* gates = _gatesManager.Get()) {
        gates->OnGatesChanged.Add([this] {
            if (_inLevel) ++_results.back().gatesBought;
        });
        // The wallet is a shared asset: one subscription serves the whole run.
        if (!_wallet && gates->moneyWallet) {
            _wallet = gates->moneyWallet;
            _lastMoney = _wallet->CurrentAmount();
            _walletHandle = _wallet->OnWalletModified.Add([this](kit::Wallet::WalletModifyData data) {
                OnMoney(data.CurrentAmount, static_cast<int>(data.Operation));
            });
        }
    }
}

void Bot::OnMoney(float amount, int operation) {
    const float delta = amount - _lastMoney;
    _lastMoney = amount;
    kit::GameManager* game = kit::GameManager::Instance();
    // Only money moved in play counts: the start amount and the BALL button's gift come before PLAY.
    if (!_inLevel || !game || game->CurrentGameState().Value() != kit::GameState::InGame) return;
    if (operation == static_cast<int>(kit::ModifyOperation::Add) && delta > 0.0f)
        _results.back().moneyEarned += static_cast<int64_t>(std::lround(delta));
    if (operation == static_cast<int>(kit::ModifyOperation::Remove) && delta < 0.0f)
        _results.back().moneySpent += static_cast<int64_t>(std::lround(-delta));
}

void Bot::FinishLevel(bool won) {
    _inLevel = false;
    LevelResult& r = _results.back();
    r.won = won;
    if (kit::GameManager* game = kit::GameManager::Instance()) r.seconds = game->GameElapsedTime();
    // Balls counted by value, as the goals count them: what the stream would have made without a budget.
    if (game::BallManager* balls = game::BallManager::Instance()) {
        r.ballsSpawned = balls->ValueSpawned();
        r.peakLiveBalls = std::max<int64_t>(r.peakLiveBalls, static_cast<int64_t>(balls->PeakLiveBalls()));
        r.peakBallValue = std::max(r.peakBallValue, balls->PeakBallValue());
    }
    r.peakResidentMb = PeakResidentMb();
    r.realTimeRatio = _wallInPlay > 0.0 ? _gameInPlay / _wallInPlay : 0.0;
    if (game::LevelManager* manager = _levelManager.Get())
        if (game::Level* level = manager->CurrentLevel()) r.ballsScored = level->CurrentMainAdjective();
    CountUpgrades();
    if (won) ++_wins;
}

void Bot::CountUpgrades() {
    if (!_inLevel) return;
    for (auto& [value, level] : _values) {
        if (value->CurrentLevel() > level) _results.back().upgrades += value->CurrentLevel() - level;
        level = value->CurrentLevel();
    }
}

// ---- Looking -------------------------------------------------------------------------------------

bool Bot::ScreenPoint(const Vector3& world, Vector2& screen) const {
    if (!_camera) return false;
    const Vector3 p = _camera->WorldToScreenPoint(world);
    const Vector2 size = _engine->GetSystem<engine::TouchInput>()->ScreenSize();
    screen = {p.x, p.y};
    constexpr float kMargin = 8.0f;
    return p.z > 0.0f && p.x >= kMargin && p.y >= kMargin && p.x <= size.x - kMargin &&
           p.y <= size.y - kMargin;
}

bool Bot::IsTappable(engine::GameObject& object, Vector2& at) const {
    if (!object.ActiveInHierarchy()) return false;
    auto* rect = object.GetComponent<engine::RectTransform>();
    auto* ui = _engine->GetSystem<engine::UISystem>();
    if (!rect || !ui) return false;
    at = rect->ScreenRect().Center();
    // A finger there must land on the object itself (a menu in its way, or one still fading in, does not
    // take the tap).
    engine::Graphic* hit = ui->Raycast(at);
    if (!hit) return false;
    return &hit->gameObject() == &object || hit->transform().IsChildOf(object.transform());
}

int Bot::ScoredInChunk() const {
    game::LevelManager* manager = _levelManager.Get();
    game::Level* level = manager ? manager->CurrentLevel() : nullptr;
    game::LevelChunk* chunk = level ? level->CurrentChunk() : nullptr;
    game::Goal* goal = chunk ? chunk->ChunkGoal() : nullptr;
    return goal ? goal->MaxHealth() - goal->CurrentHealth() : 0;
}

// Remembers where balls are about to reach each gate: above it, within reach of its line, moving down.
void Bot::SampleBalls() {
    if (!_settings.touch || _frame % 3 != 0) return;
    game::BallManager* balls = game::BallManager::Instance();
    if (!balls || balls->AllBalls().empty()) return;
    for (game::FlexibleGate* gate : _engine->FindObjectsOfType<game::FlexibleGate>()) {
        if (!gate->IsInitialized() || !gate->rightHandle || !gate->leftHandle) continue;
        const Vector2 right = Flat(gate->rightHandle->transform().Position());
        const Vector2 left = Flat(gate->leftHandle->transform().Position());
        const Vector2 middle = (right + left) * 0.5f;
        const float length = glm::length(right - left);
        if (length < 1e-3f) continue;
        const Vector2 axis = (right - left) / length;
        Vector2 normal{-axis.y, axis.x};
        if (normal.y < 0.0f) normal = -normal;
        GateMemory& memory = _gates[Key(*gate)];
        for (game::Ball* ball : balls->AllBalls()) {
            const Vector2 p = Flat(ball->transform().Position());
            const Vector2 d = p - middle;
            const float across = glm::dot(d, normal), along = glm::dot(d, axis);
            if (across < 0.1f || across > 1.2f || std::abs(along) > gate->MaxLength()) continue;
            // Falling onto it; balls resting on a pile around it say nothing of the stream.
            if (glm::dot(Flat(ball->GetVelocity()), normal) > -1.0f) continue;
            const Vector3 at{p.x, p.y, 0.0f};
            if (memory.crossings.size() < kCrossingsKept) {
                memory.crossings.push_back(at);
            } else {
                memory.crossings[memory.next] = at;
                memory.next = (memory.next + 1) % kCrossingsKept;
            }
        }
    }
}

// ---- Playing -------------------------------------------------------------------------------------

bool Bot::EnterChunk(const game::Level& level) {
    if (level.CurrentChunkIndex() == _chunk) return false;
    _chunk = level.CurrentChunkIndex();
    _chunkSince = Now();
    return true;
}

void Bot::Play() {
    game::LevelManager* manager = _levelManager.Get();
    game::Level* level = manager ? manager->CurrentLevel() : nullptr;
    if (!level) return;
    // A new chunk: the last one's gates are out of sight and its stream is gone.
    if (EnterChunk(*level)) _gates.clear();
    // A corner trial measures the stream as it is: nothing else changes while one runs, and one
    // begins only once the gates are as the bot wants them and the first purchases are made.
    if (TendCorners(false) || TendWalls(false)) return;
    if (TendGates()) return;
    if (Now() - _chunkSince >= kTrialAfter && (TendCorners(true) || TendWalls(true))) return;
    Shop();
}

// Does what a hint shows once the newcomer has watched it for a moment; later, each gate, corner and wall of
// a chunk once, as the hint showed it.
void Bot::PlayAsNewcomer() {
    game::LevelManager* manager = _levelManager.Get();
    game::Level* level = manager ? manager->CurrentLevel() : nullptr;
    if (!level) return;
    if (EnterChunk(*level)) _touchedInChunk.clear();
    for (kit::Hint* hint : _engine->FindObjectsOfType<kit::Hint>()) {
        if (!hint->IsShowing() || hint->ShowingSeconds() < kNewcomerWatches) continue;
        if (auto* course = dynamic_cast<game::CourseHint*>(hint)) {
            Vector2 from, to;
            engine::Component* target = course->Target();
            if (!target || !ScreenPoint(course->GestureFrom(), from) || !ScreenPoint(course->GestureTo(), to))
                continue;
            engine::Log::Info("Bot => as the hint \"" + hint->gameObject().Name() + "\" shows");
            if (course->lesson == game::CourseLesson::TapCorner) {
                _knowsCorners = true;
                _touchedInChunk.insert(Key(*target));
                QueueTap(from);
            } else {
                if (course->lesson == game::CourseLesson::DragHandle) {
                    _knowsGates = true;
                    _handleTravel = course->travel;
                    if (auto* handle = dynamic_cast<game::FlexibleGateHandle*>(target))
                        if (handle->flexibleGate) _touchedInChunk.insert(Key(*handle->flexibleGate));
                }
                if (course->lesson == game::CourseLesson::SlideWall) {
                    _knowsWalls = true;
                    _wallSlide = course->travel;
                    _touchedInChunk.insert(Key(*target));
                }
                QueueDrag(from, to);
            }
            return;
        }
        if (dynamic_cast<game::ButtonHint*>(hint) &&
            TapButton(hint->gameObject().Name().c_str(), &hint->gameObject())) {
            if (hint->GetComponent<game::SpawnBallButton>()) ++_results.back().extraBalls;
            if (std::find(_learntButtons.begin(), _learntButtons.end(), &hint->gameObject()) ==
                _learntButtons.end())
                _learntButtons.push_back(&hint->gameObject());
            return;
        }
    }
    auto* touch = _engine->GetSystem<engine::TouchInput>();
    // A button a pulse once showed is bought again whenever there is money for it, a second apart.
    if (_wallet && Now() - _lastRepeatBuy >= 1.0f)
        for (engine::GameObject* button : _learntButtons) {
            const float money = _wallet->CurrentAmount();
            bool affordable = false;
            if (auto* u = button->GetComponent<game::UpgradeValueButton>()) {
                const game::UpgradeableValue* value = u->upgradeableValue;
                affordable =
                    value && value->CanUpgrade() && money >= static_cast<float>(value->CurrentUpgradePrice());
            } else if (auto* b = button->GetComponent<game::SpawnBallButton>()) {
                affordable = money >= static_cast<float>(b->cost);
            } else if (button->GetComponent<game::BuyGateButton>()) {
                game::GatesManager* gates = _gatesManager.Get();
                affordable = gates && !gates->HasReachedMaxGates() &&
                             money >= static_cast<float>(gates->GetNextGatePrice());
            }
            if (!affordable || !TapButton((button->Name() + " again").c_str(), button)) continue;
            if (button->GetComponent<game::SpawnBallButton>()) ++_results.back().extraBalls;
            _lastRepeatBuy = Now();
            return;
        }
    if (_knowsCorners)
        for (game::BounceCorner* corner : _engine->FindObjectsOfType<game::BounceCorner>()) {
            Vector2 at;
            if (_touchedInChunk.contains(Key(*corner)) || !corner->control || !corner->CanClick() ||
                !ScreenPoint(corner->transform().Position(), at) || touch->IsOverUI(at))
                continue;
            _touchedInChunk.insert(Key(*corner));
            engine::Log::Info("Bot => tap corner \"" + corner->gameObject().Name() + "\" as once shown");
            QueueTap(at);
            return;
        }
    // Shown once how a shorter gate multiplies more, a player pulls in a handle of every gate of a
    // chunk as the finger did, once each, and leaves the finer tuning to the bot.
    if (_knowsGates)
        for (game::FlexibleGate* gate : _engine->FindObjectsOfType<game::FlexibleGate>()) {
            if (_touchedInChunk.contains(Key(*gate)) || !gate->IsInitialized() || gate->IsDragging() ||
                !gate->rightHandle || !gate->leftHandle)
                continue;
            const Vector3 from = gate->rightHandle->transform().Position();
            const Vector3 toOther = gate->leftHandle->transform().Position() - from;
            const float length = glm::length(toOther);
            if (length < 1e-3f) continue;
            const Vector3 to3 = from + toOther * (std::min(_handleTravel, length * 0.45f) / length);
            Vector2 at, to;
            if (!ScreenPoint(from, at) || touch->IsOverUI(at) || !ScreenPoint(to3, to) || touch->IsOverUI(to))
                continue;
            _touchedInChunk.insert(Key(*gate));
            engine::Log::Info("Bot => pull in gate \"" + gate->gameObject().Name() + "\" as once shown");
            QueueDrag(at, to);
            return;
        }
    if (_knowsWalls)
        for (game::BounceWall* wall : _engine->FindObjectsOfType<game::BounceWall>()) {
            Vector2 at, to;
            const Vector3 p = wall->transform().Position();
            if (_touchedInChunk.contains(Key(*wall)) || !ScreenPoint(p, at) || touch->IsOverUI(at) ||
                !ScreenPoint(p + Vector3{_wallSlide, 0.0f, 0.0f}, to) || touch->IsOverUI(to))
                continue;
            _touchedInChunk.insert(Key(*wall));
            engine::Log::Info("Bot => slide wall \"" + wall->gameObject().Name() + "\" as once shown");
            QueueDrag(at, to);
            return;
        }
}

bool Bot::TendGates() {
    for (game::FlexibleGate* gate : _engine->FindObjectsOfType<game::FlexibleGate>()) {
        if (!gate->IsInitialized() || gate->IsDragging() || !gate->rightHandle || !gate->leftHandle) continue;
        auto it = _gates.find(Key(*gate));
        if (it == _gates.end() || it->second.crossings.size() < kCrossingsNeeded ||
            it->second.failedDrags >= 2 || it->second.drags >= kMaxDragsPerGate)
            continue;
        if (ShortenGate(*gate, it->second)) return true;
    }
    return false;
}

// Picks the length and position along its line where the gate turns the most arriving balls into
// balls out, and drags the handles there when that beats the gate as it stands by a tenth.
bool Bot::ShortenGate(game::FlexibleGate& gate, GateMemory& memory) {
    const Vector3 right = gate.rightHandle->transform().Position();
    const Vector3 left = gate.leftHandle->transform().Position();
    const Vector3 middle = (right + left) * 0.5f;
    const float length = glm::length(Flat(right - left));
    const Vector3 axis = (right - left) / std::max(length, 1e-3f);
    // The last reshape did not give the length it aimed at (a handle held back by an obstacle, or
    // the other handle taken): after two such the gate is left as it is.
    if (memory.wantedLength > 0.0f && std::abs(memory.wantedLength - length) > 0.25f) ++memory.failedDrags;
    memory.wantedLength = 0.0f;

    std::vector<float> along;
    along.reserve(memory.crossings.size());
    for (const Vector3& c : memory.crossings) along.push_back(glm::dot(Flat(c - middle), Flat(axis)));
    const float now = Yield(gate, along, 0.0f, length);
    float bestYield = now, bestCentre = 0.0f, bestLength = length;
    for (float l = gate.MinLength() + 0.02f; l <= gate.MaxLength(); l += 0.25f)
        for (float centre : along) {
            const float y = Yield(gate, along, centre, l);
            if (y > bestYield) bestYield = y, bestCentre = centre, bestLength = l;
        }
    if (bestYield < now * 1.15f) return false;

    Vector2 rightAt, leftAt, rightTo, leftTo;
    const Vector3 centre = middle + axis * bestCentre;
    const Vector3 rightTarget = centre + axis * (bestLength * 0.5f);
    const Vector3 leftTarget = centre - axis * (bestLength * 0.5f);
    auto* touch = _engine->GetSystem<engine::TouchInput>();
    const bool reachable = ScreenPoint(right, rightAt) && ScreenPoint(left, leftAt) &&
                           ScreenPoint(rightTarget, rightTo) && ScreenPoint(leftTarget, leftTo) &&
                           !touch->IsOverUI(rightAt) && !touch->IsOverUI(leftAt);
    if (!reachable) {
        ++memory.failedDrags;
        return false;
    }
    char line[160];
    std::snprintf(line, sizeof line, "Bot => gate \"%s\" from %.2f long to %.2f, %+.2f along (x%.0f)",
                  gate.gameObject().Name().c_str(), length, bestLength, bestCentre,
                  GateValue(gate, bestLength));
    engine::Log::Info(line);
    // Shortening: the handle that moves in goes first, so neither passes the other's limit.
    const bool rightFirst = glm::length(Flat(rightTarget - left)) <= glm::length(Flat(right - leftTarget));
    if (rightFirst) {
        QueueDrag(rightAt, rightTo);
        QueueDrag(leftAt, leftTo);
    } else {
        QueueDrag(leftAt, leftTo);
        QueueDrag(rightAt, rightTo);
    }
    memory.wantedLength = bestLength;
    ++memory.drags;
    // The stream below this gate changes with it: every gate starts its picture afresh.
    for (auto& [key, other] : _gates) {
        other.crossings.clear();
        other.next = 0;
    }
    return true;
}

bool Bot::Shop() {
    if (!_wallet) return false;
    const float money = _wallet->CurrentAmount();
    game::GatesManager* gates = _gatesManager.Get();
    game::LevelManager* manager = _levelManager.Get();
    game::Level* level = manager ? manager->CurrentLevel() : nullptr;

    // A gate while the chunk has a free spot for it: it multiplies every ball of the stream.
    bool gateLeft = false;
    if (gates && level && !gates->HasReachedMaxGates() &&
        gates->AllGates().size() < level->GateSpawnPoints().size()) {
        gateLeft = true;
        if (money >= static_cast<float>(gates->GetNextGatePrice())) {
            if (auto* button = _engine->FindObjectOfType<game::BuyGateButton>())
                if (TapButton("GATE", &button->gameObject())) return true;
        }
    }
    // Else the cheapest upgrade there is money for.
    game::UpgradeValueButton* cheapest = nullptr;
    int32_t cheapestPrice = 0;
    for (game::UpgradeValueButton* b : _engine->FindObjectsOfType<game::UpgradeValueButton>()) {
        game::UpgradeableValue* value = b->upgradeableValue;
        if (!value || !value->CanUpgrade()) continue;
        if (!cheapest || value->CurrentUpgradePrice() < cheapestPrice)
            cheapest = b, cheapestPrice = value->CurrentUpgradePrice();
    }
    if (cheapest && money >= static_cast<float>(cheapestPrice))
        return TapButton("an upgrade", &cheapest->gameObject());
    // An extra ball only when saving up is not worth it: nothing left to buy, or the next upgrade is
    // far off.
    auto* ball = _engine->FindObjectOfType<game::SpawnBallButton>();
    if (ball && !gateLeft && money >= static_cast<float>(ball->cost) &&
        (!cheapest || cheapestPrice > 5 * ball->cost)) {
        if (TapButton("BALL", &ball->gameObject())) {
            ++_results.back().extraBalls;
            return true;
        }
    }
    return false;
}

bool Bot::CanBeginTrial(bool start) const {
    // Once the stream reaches the goal, so that the count says something, or when it has had time to
    // and does not (the piece may be sending every ball away).
    return start && (ScoredInChunk() > 0 || Now() - _chunkSince >= kTrialUnscored);
}

bool Bot::Measuring(Trial& trial, const std::string& what) {
    if (trial.measured) return false;
    const double now = Now();
    if (now < trial.measureFrom) return true;
    if (trial.scoredAtStart < 0) {
        trial.scoredAtStart = ScoredInChunk();
        return true;
    }
    // A thin stream is measured for longer, until a few balls tell the ways apart.
    const double measured = now - trial.measureFrom;
    const int scored = ScoredInChunk() - trial.scoredAtStart;
    if (measured < kTrialMeasure || (scored < kTrialBallsToTell && measured < kTrialMeasureMost)) return true;
    const float rate = static_cast<float>(scored / measured);
    char line[160];
    std::snprintf(line, sizeof line, "Bot => %s, way %d: %.1f balls a second scored", what.c_str(), trial.way,
                  rate);
    engine::Log::Info(line);
    if (rate > trial.bestRate) trial.bestRate = rate, trial.best = trial.way;
    trial.measured = true;
    return false;
}

void Bot::NextWay(Trial& trial) {
    ++trial.way;
    trial.measured = false;
    trial.scoredAtStart = -1;
    trial.measureFrom = Now() + kTrialSettle;
}

// Turns each bounce corner of the chunk through its four ways, measures how fast the goal fills in
// each, and leaves it the best way. With `start` false only a trial under way goes on.
bool Bot::TendCorners(bool start) {
    for (game::BounceCorner* corner : _engine->FindObjectsOfType<game::BounceCorner>()) {
        Vector2 at;
        if (!corner->control || !ScreenPoint(corner->transform().Position(), at)) continue;
        if (_engine->GetSystem<engine::TouchInput>()->IsOverUI(at)) continue;
        Trial& trial = _corners[Key(*corner)];
        if (trial.done) continue;
        if (trial.measureFrom < 0.0) {
            if (!CanBeginTrial(start)) return false;
            trial.measureFrom = Now() + kTrialSettle;
            return true;
        }
        if (trial.way < 4 && Measuring(trial, "corner \"" + corner->gameObject().Name() + "\"")) return true;
        // Four turns bring it back where it started; then on to the best way.
        if (trial.way >= 4 + trial.best) {
            trial.done = true;
            continue;
        }
        if (!corner->CanClick()) return true;  // still turning
        engine::Log::Info("Bot => tap corner \"" + corner->gameObject().Name() + "\"");
        QueueTap(at);
        NextWay(trial);
        return true;
    }
    return false;
}

// Slides each bounce wall of the chunk to either side of where it stands, measures how fast the goal
// fills in each place, and leaves it in the best. With `start` false only a trial under way goes on.
bool Bot::TendWalls(bool start) {
    static constexpr float kOffsets[] = {0.0f, -0.9f, 0.9f};
    constexpr int kWays = 3;
    auto* touch = _engine->GetSystem<engine::TouchInput>();
    for (game::BounceWall* wall : _engine->FindObjectsOfType<game::BounceWall>()) {
        Vector2 at;
        if (!ScreenPoint(wall->transform().Position(), at) || touch->IsOverUI(at)) continue;
        Trial& trial = _walls[Key(*wall)];
        if (trial.done) continue;
        if (trial.measureFrom < 0.0) {
            if (!CanBeginTrial(start)) return false;
            trial.base = wall->transform().Position();
            trial.measureFrom = Now() + kTrialSettle;
            return true;
        }
        if (Measuring(trial, "wall \"" + wall->gameObject().Name() + "\"")) return true;
        const bool last = trial.way + 1 >= kWays;
        const Vector3 target = trial.base + Vector3{kOffsets[last ? trial.best : trial.way + 1], 0.0f, 0.0f};
        Vector2 to;
        if (!ScreenPoint(target, to) || touch->IsOverUI(to)) {
            trial.done = true;  // that place is out of reach; the wall stays where it is
            continue;
        }
        engine::Log::Info("Bot => slide wall \"" + wall->gameObject().Name() + "\"");
        QueueDrag(at, to);
        if (last)
            trial.done = true;
        else
            NextWay(trial);
        return true;
    }
    return false;
}

// ---- Touching ------------------------------------------------------------------------------------

bool Bot::TapActionButton(int type) {
    for (ActionButton* b : _engine->FindObjectsOfType<ActionButton>())
        if (static_cast<int>(b->type) == type && TapButton(ToString(b->type), &b->gameObject())) return true;
    return false;
}

bool Bot::TapButton(const char* what, engine::GameObject* object) {
    Vector2 at;
    if (!object || !IsTappable(*object, at)) return false;
    engine::Log::Info(std::string("Bot => tap ") + what);
    QueueTap(at);
    return true;
}

void Bot::QueueTap(const Vector2& at) {
    // Gestures play from the back: down, one frame held, up.
    std::vector<Touch> tap = {{Touch::Kind::Up, at}, {Touch::Kind::Hold, at}, {Touch::Kind::Down, at}};
    _gesture.insert(_gesture.begin(), tap.begin(), tap.end());
}

void Bot::QueueDrag(const Vector2& from, const Vector2& to) {
    std::vector<Touch> drag;
    drag.push_back({Touch::Kind::Up, to});
    drag.push_back({Touch::Kind::Hold, to});
    for (int i = kDragFrames; i >= 1; --i)
        drag.push_back({Touch::Kind::Move, from + (to - from) * (static_cast<float>(i) / kDragFrames)});
    drag.push_back({Touch::Kind::Down, from});
    _gesture.insert(_gesture.begin(), drag.begin(), drag.end());
}

}  // namespace app
