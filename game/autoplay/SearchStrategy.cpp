#include "game/autoplay/SearchStrategy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/autoplay/AutoplayContext.h"
#include "game/ballsystem/Ball.h"
#include "game/ballsystem/BallManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/core/UpgradeableValue.h"
#include "game/cornersystem/BounceCorner.h"
#include "game/creatives/BounceWall.h"
#include "game/gatesystem/FlexibleGate.h"
#include "game/gatesystem/FlexibleGateHandle.h"
#include "game/gatesystem/GatesManager.h"
#include "game/ui/BuyGateButton.h"
#include "game/ui/SpawnBallButton.h"
#include "game/ui/UpgradeValueButton.h"
#include "kit/modules/wallet/Wallet.h"

namespace game {

namespace {

using engine::Vector2;
using engine::Vector3;

// Ball positions remembered per gate, and how many make a picture of the stream.
constexpr size_t kCrossingsKept = 64;
constexpr size_t kCrossingsNeeded = 20;
// Reshapes of one gate in one chunk, so that a gate that never lands where it should is left be.
constexpr int kMaxDragsPerGate = 6;
// A corner's trial: seconds for the stream to settle after a turn, then seconds measured.
constexpr double kTrialSettle = 0.6;
constexpr double kTrialMeasure = 1.8;
constexpr double kTrialMeasureMost = 5.0;
constexpr int kTrialBallsToTell = 6;
// Seconds of a chunk's play before a trial of a corner or a wall may begin (the gates are tended and
// the first purchases made), and before one begins though no ball has scored yet.
constexpr double kTrialAfter = 2.5;
constexpr double kTrialUnscored = 6.0;

Vector2 Flat(const Vector3& v) {
    return {v.x, v.y};
}

// The multiplier a flexible gate shows at `length`, as the gate computes it.
float GateValue(const FlexibleGate& gate, float length) {
    const float span = gate.MaxLength() - gate.MinLength();
    const float t = span > 0.0f ? std::clamp((length - gate.MinLength()) / span, 0.0f, 1.0f) : 0.0f;
    return std::round(gate.maxValue + (gate.minValue - gate.maxValue) * t);
}

// Balls out of a gate of `length` centred at `centre` (along its axis) for every ball that arrives
// at the positions `along`: the caught ones multiplied, the others passing by once.
float Yield(const FlexibleGate& gate, const std::vector<float>& along, float centre, float length) {
    const float value = GateValue(gate, length);
    float out = 0.0f;
    for (float a : along) out += std::abs(a - centre) <= length * 0.5f ? value : 1.0f;
    return out;
}

}  // namespace

void SearchStrategy::LevelStarted() {
    _gates.clear();
    _corners.clear();
    _walls.clear();
}

// Remembers where balls are about to reach each gate: above it, within reach of its line, moving down.
void SearchStrategy::Look(uint64_t frame) {
    if (frame % 3 != 0) return;
    BallManager* balls = BallManager::Instance();
    if (!balls || balls->AllBalls().empty()) return;
    for (FlexibleGate* gate : _context.engine->FindObjectsOfType<FlexibleGate>()) {
        if (!gate->IsInitialized() || !gate->rightHandle || !gate->leftHandle) continue;
        const Vector2 right = Flat(gate->rightHandle->transform().Position());
        const Vector2 left = Flat(gate->leftHandle->transform().Position());
        const Vector2 middle = (right + left) * 0.5f;
        const float length = glm::length(right - left);
        if (length < 1e-3f) continue;
        const Vector2 axis = (right - left) / length;
        Vector2 normal{-axis.y, axis.x};
        if (normal.y < 0.0f) normal = -normal;
        GateMemory& memory = _gates[ObjectKey(*gate)];
        for (Ball* ball : balls->AllBalls()) {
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

void SearchStrategy::Play() {
    Level* level = _context.CurrentLevel();
    if (!level) return;
    // A new chunk: the last one's gates are out of sight and its stream is gone.
    if (_context.chunk.Enter(*level, _context.Now())) _gates.clear();
    // A corner trial measures the stream as it is: nothing else changes while one runs, and one
    // begins only once the gates are as the bot wants them and the first purchases are made.
    if (TendCorners(false) || TendWalls(false)) return;
    if (TendGates()) return;
    if (_context.Now() - _context.chunk.Since() >= kTrialAfter && (TendCorners(true) || TendWalls(true)))
        return;
    Shop();
}

bool SearchStrategy::TendGates() {
    for (FlexibleGate* gate : _context.engine->FindObjectsOfType<FlexibleGate>()) {
        if (!gate->IsInitialized() || gate->IsDragging() || !gate->rightHandle || !gate->leftHandle) continue;
        auto it = _gates.find(ObjectKey(*gate));
        if (it == _gates.end() || it->second.crossings.size() < kCrossingsNeeded ||
            it->second.failedDrags >= 2 || it->second.drags >= kMaxDragsPerGate)
            continue;
        if (ShortenGate(*gate, it->second)) return true;
    }
    return false;
}

// Picks the length and position along its line where the gate turns the most arriving balls into
// balls out, and drags the handles there when that beats the gate as it stands by a tenth.
bool SearchStrategy::ShortenGate(FlexibleGate& gate, GateMemory& memory) {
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
    const bool reachable =
        _context.view.ScreenPoint(right, rightAt) && _context.view.ScreenPoint(left, leftAt) &&
        _context.view.ScreenPoint(rightTarget, rightTo) && _context.view.ScreenPoint(leftTarget, leftTo) &&
        !_context.view.IsOverUI(rightAt) && !_context.view.IsOverUI(leftAt);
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
        _context.fingers.Drag(rightAt, rightTo);
        _context.fingers.Drag(leftAt, leftTo);
    } else {
        _context.fingers.Drag(leftAt, leftTo);
        _context.fingers.Drag(rightAt, rightTo);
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

bool SearchStrategy::Shop() {
    if (!_context.wallet) return false;
    const float money = _context.wallet->CurrentAmount();
    GatesManager* gates = _context.gatesManager.Get();
    LevelManager* manager = _context.levelManager.Get();
    Level* level = manager ? manager->CurrentLevel() : nullptr;

    // A gate while the chunk has a free spot for it: it multiplies every ball of the stream.
    bool gateLeft = false;
    if (gates && level && !gates->HasReachedMaxGates() &&
        gates->AllGates().size() < level->GateSpawnPoints().size()) {
        gateLeft = true;
        if (money >= static_cast<float>(gates->GetNextGatePrice())) {
            if (auto* button = _context.engine->FindObjectOfType<BuyGateButton>())
                if (_context.TapButton("GATE", &button->gameObject())) return true;
        }
    }
    // Else the cheapest upgrade there is money for.
    UpgradeValueButton* cheapest = nullptr;
    int32_t cheapestPrice = 0;
    for (UpgradeValueButton* b : _context.engine->FindObjectsOfType<UpgradeValueButton>()) {
        UpgradeableValue* value = b->upgradeableValue;
        if (!value || !value->CanUpgrade()) continue;
        if (!cheapest || value->CurrentUpgradePrice() < cheapestPrice)
            cheapest = b, cheapestPrice = value->CurrentUpgradePrice();
    }
    if (cheapest && money >= static_cast<float>(cheapestPrice))
        return _context.TapButton("an upgrade", &cheapest->gameObject());
    // An extra ball only when saving up is not worth it: nothing left to buy, or the next upgrade is
    // far off.
    auto* ball = _context.engine->FindObjectOfType<SpawnBallButton>();
    if (ball && !gateLeft && money >= static_cast<float>(ball->cost) &&
        (!cheapest || cheapestPrice > 5 * ball->cost)) {
        if (_context.TapButton("BALL", &ball->gameObject())) {
            _context.tally.CountExtraBall();
            return true;
        }
    }
    return false;
}

bool SearchStrategy::CanBeginTrial(bool start) const {
    // Once the stream reaches the goal, so that the count says something, or when it has had time to
    // and does not (the piece may be sending every ball away).
    return start &&
           (_context.ScoredInChunk() > 0 || _context.Now() - _context.chunk.Since() >= kTrialUnscored);
}

bool SearchStrategy::Measuring(Trial& trial, const std::string& what) {
    if (trial.measured) return false;
    const double now = _context.Now();
    if (now < trial.measureFrom) return true;
    if (trial.scoredAtStart < 0) {
        trial.scoredAtStart = _context.ScoredInChunk();
        return true;
    }
    // A thin stream is measured for longer, until a few balls tell the ways apart.
    const double measured = now - trial.measureFrom;
    const int scored = _context.ScoredInChunk() - trial.scoredAtStart;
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

void SearchStrategy::NextWay(Trial& trial) {
    ++trial.way;
    trial.measured = false;
    trial.scoredAtStart = -1;
    trial.measureFrom = _context.Now() + kTrialSettle;
}

// Turns each bounce corner of the chunk through its four ways, measures how fast the goal fills in
// each, and leaves it the best way. With `start` false only a trial under way goes on.
bool SearchStrategy::TendCorners(bool start) {
    for (BounceCorner* corner : _context.engine->FindObjectsOfType<BounceCorner>()) {
        Vector2 at;
        if (!corner->control || !_context.view.ScreenPoint(corner->transform().Position(), at)) continue;
        if (_context.view.IsOverUI(at)) continue;
        Trial& trial = _corners[ObjectKey(*corner)];
        if (trial.done) continue;
        if (trial.measureFrom < 0.0) {
            if (!CanBeginTrial(start)) return false;
            trial.measureFrom = _context.Now() + kTrialSettle;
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
        _context.fingers.Tap(at);
        NextWay(trial);
        return true;
    }
    return false;
}

// Slides each bounce wall of the chunk to either side of where it stands, measures how fast the goal
// fills in each place, and leaves it in the best. With `start` false only a trial under way goes on.
bool SearchStrategy::TendWalls(bool start) {
    static constexpr float kOffsets[] = {0.0f, -0.9f, 0.9f};
    constexpr int kWays = 3;
    for (BounceWall* wall : _context.engine->FindObjectsOfType<BounceWall>()) {
        Vector2 at;
        if (!_context.view.ScreenPoint(wall->transform().Position(), at) || _context.view.IsOverUI(at))
            continue;
        Trial& trial = _walls[ObjectKey(*wall)];
        if (trial.done) continue;
        if (trial.measureFrom < 0.0) {
            if (!CanBeginTrial(start)) return false;
            trial.base = wall->transform().Position();
            trial.measureFrom = _context.Now() + kTrialSettle;
            return true;
        }
        if (Measuring(trial, "wall \"" + wall->gameObject().Name() + "\"")) return true;
        const bool last = trial.way + 1 >= kWays;
        const Vector3 target = trial.base + Vector3{kOffsets[last ? trial.best : trial.way + 1], 0.0f, 0.0f};
        Vector2 to;
        if (!_context.view.ScreenPoint(target, to) || _context.view.IsOverUI(to)) {
            trial.done = true;  // that place is out of reach; the wall stays where it is
            continue;
        }
        engine::Log::Info("Bot => slide wall \"" + wall->gameObject().Name() + "\"");
        _context.fingers.Drag(at, to);
        if (last)
            trial.done = true;
        else
            NextWay(trial);
        return true;
    }
    return false;
}

}  // namespace game
