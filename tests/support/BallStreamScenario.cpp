/*
 * Builds a course of lanes in the game's own engine and keeps it supplied with balls, one frame at
 * a time. The constructor starts the runtime, sets the fixed step and builds the lanes; from then
 * on each Step feeds balls and advances the engine. The balls, gates and goals live in the engine
 * and are held here by raw pointers, so those are of use only while _engine lives. The counts are
 * read from the ball manager and the goals on demand, and StateHash folds them and the balls'
 * motion into one number for comparing replays.
 */
#include "support/BallStreamScenario.h"

#include <algorithm>
#include <string>

#include "engine/content/AssetStore.h"
#include "engine/content/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/SplineMesh.h"
#include "engine/spline/SplinePath.h"
#include "engine/ui/WorldText.h"
#include "game/ballsystem/Ball.h"
#include "game/ballsystem/BallManager.h"
#include "game/ballsystem/Goal.h"
#include "game/ballsystem/GoalCollider.h"
#include "game/ballsystem/Shredder.h"
#include "game/gatesystem/FixMultiplyGate.h"
#include "game/gatesystem/FlexibleGate.h"
#include "support/GameRuntime.h"

namespace scenarios {

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kLaneWidth = 6.0f;
constexpr int kBallLayer = 6, kGateLayer = 7, kHandleLayer = 8, kWallLayer = 10;

GameObject* Box(engine::Engine& e, const char* name, const Vector3& at, const Vector3& size, bool trigger,
                int layer) {
    GameObject* g = e.CreateObject(name);
    g->SetLayer(layer);
    g->transform().SetPosition(at);
    auto* box = g->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return g;
}

}  // namespace

// The per-frame feed is liveBalls / 90 in integer division: 900 gives 10. For 50 the division
// gives 0 and max raises it to 1, without which nothing would ever be fed.
BallStreamScenario::BallStreamScenario(int liveBalls, int lanes)
    : _target(liveBalls), _feedPerFrame(std::max(1, liveBalls / 90)) {
    _engine = StartGameRuntime();
    // Step passes the same kStep to the engine. The two must match for a frame to hold exactly one
    // physics step.
    _engine->time().SetFixedDeltaTime(kStep);
    Build(lanes);
}

BallStreamScenario::~BallStreamScenario() = default;

// Needs an installed runtime, since it takes the physics world and the asset store from the
// engine, and at least one lane, since Step takes a remainder by the number of lane centres.
void BallStreamScenario::Build(int lanes) {
    engine::Engine& e = *_engine;
    engine::PhysicsWorld& physics = *e.GetSystem<engine::PhysicsWorld>();
    physics.IgnoreLayerCollision(kBallLayer, kHandleLayer);
    engine::AssetStore& assets = *e.GetSystem<engine::AssetStore>();
    engine::Prefab* ball = assets.LoadPrefab("Ball");
    engine::Prefab* flexible = assets.LoadPrefab("FlexibleGate");

    e.BeginBuild();
    GameObject* managerObject = e.CreateObject("Balls");
    _balls = managerObject->AddComponent<game::BallManager>();
    _balls->ballPool = ball;
    _balls->ballPoolPrewarm = _target * 2;
    _balls->ballBudget = _target;
    const float width = kLaneWidth * static_cast<float>(lanes);
    // Neighbouring lanes share a wall, hence one more wall than lanes. With two lanes the width is
    // 12, the walls stand at x = -6, 0 and 6, and the lane centres below come out at -3 and 3.
    for (int lane = 0; lane <= lanes; ++lane) {
        const float x = -0.5f * width + kLaneWidth * static_cast<float>(lane);
        Box(e, "Wall", {x, 0.0f, 0.0f}, {0.3f, 11.6f, 1.0f}, false, kWallLayer);
    }
    Box(e, "Shredder", {0.0f, -7.5f, 0.0f}, {width + 4.0f, 1.0f, 2.0f}, true, 0)
        ->AddComponent<game::Shredder>();
    for (int lane = 0; lane < lanes; ++lane) {
        const float cx = -0.5f * width + kLaneWidth * (static_cast<float>(lane) + 0.5f);
        _laneCenters.push_back(cx);

        GameObject* fixed = e.CreateObject("Fixed Gate");
        fixed->transform().SetPosition({cx, 2.3f, 0.0f});
        auto* gate = fixed->AddComponent<game::FixMultiplyGate>();
        gate->multiplyAmount = 2;
        GameObject* trigger = Box(e, "Trigger", {cx, 2.3f, 0.0f}, {2.4f, 0.4f, 1.0f}, true, kGateLayer);
        trigger->transform().SetParent(&fixed->transform());
        GameObject* label = e.CreateObject("Label", &fixed->transform());
        gate->amountText = label->AddComponent<engine::WorldText>();

        // Without the template the lane is still built, with the fixed gate alone.
        if (flexible) flexible->Instantiate(Vector3(cx, -0.6f, 0.0f), engine::IdentityRotation());

        GameObject* goalObject = e.CreateObject("Goal");
        goalObject->transform().SetPosition({cx, -3.45f, 0.0f});
        auto* goal = goalObject->AddComponent<game::Goal>();
        goal->goalType = game::Goal::GoalType::DestroyBallImmediate;
        goal->maxHealth = 1000000000;
        goal->stretchLength = -1.2f;
        GameObject* shape = e.CreateObject("Shape", &goalObject->transform());
        auto* path = shape->AddComponent<engine::SplinePath>();
        path->samplesPerSegment = 12;
        // Only the two ends are placed; the middle point keeps its default. The 2.85 equals half a
        // lane (3) less half of a wall's 0.3.
        path->points.resize(3);
        path->points[0].position = {-2.85f, 0.5f, 0.0f};
        path->points[2].position = {2.85f, 0.5f, 0.0f};
        auto* mesh = shape->AddComponent<engine::SplineMesh>();
        mesh->radius = 0.12f;
        mesh->sides = 12;
        shape->AddComponent<engine::MeshCollider>();
        shape->AddComponent<game::GoalCollider>();
        GameObject* text = e.CreateObject("Text", &shape->transform());
        goal->textContainer = text;
        goal->healthText = e.CreateObject("Label", &text->transform())->AddComponent<engine::WorldText>();
        goal->splinePath = path;
        goal->splineMesh = mesh;
        _goals.push_back(goal);
    }
    e.EndBuild();
    // Searching the engine reaches the flexible gates of all lanes, so no pointers need keeping
    // from Instantiate.
    for (game::FlexibleGate* g : e.FindObjectsOfType<game::FlexibleGate>()) g->Setup(nullptr, true);
}

void BallStreamScenario::Step() {
    // New balls drop at the top of the lanes in turn, spread across the middle of each.
    engine::Random& random = _engine->random();
    // Live() is read again before each ball, so feeding can stop partway through the allowance:
    // with 895 of 900 in play, 5 of the 10 are fed.
    for (int i = 0; i < _feedPerFrame && static_cast<int>(Live()) < _target; ++i) {
        // The counter carries over between frames, so the next frame goes on with the next lane.
        // With 3 lanes, counts 4, 5 and 6 pick lanes 1, 2 and 0.
        const float cx = _laneCenters[_nextLane++ % _laneCenters.size()];
        // The offset comes from the engine's own generator, so an added or dropped draw shifts the
        // later ones and can change a replay's hash.
        const Vector3 at{cx + random.Range(-1.0f, 1.0f), 4.5f, 0.0f};
        if (game::Ball* b = _balls->SpawnBall(at, engine::IdentityRotation()))
            b->AddForce({0.0f, -3.0f, 0.0f});
    }
    _engine->Step(kStep);
}

size_t BallStreamScenario::Live() const {
    return _balls->AllBalls().size();
}

int64_t BallStreamScenario::Spawned() const {
    return _balls->SpawnedCount();
}

int64_t BallStreamScenario::Scored() const {
    int64_t n = 0;
    for (const game::Goal* g : _goals) n += static_cast<int64_t>(g->ReceivedCount());
    return n;
}

namespace {

struct Fnv1a {
    uint64_t value = 0xcbf29ce484222325ull;
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        // XOR before multiply is what makes this the 1a form. The product wraps modulo 2^64, as
        // the hash requires, and the bytes are unsigned so that values above 127 are not
        // sign-extended.
        for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 0x100000001b3ull;
    }
    void Add(const Vector3& v) {
        // Copying the three floats keeps padding or other members of the vector type out of the
        // hash.
        const float f[3] = {v.x, v.y, v.z};
        Add(f, sizeof f);
    }
    void Add(int64_t n) { Add(&n, sizeof n); }
};

}  // namespace

// Compares bits, not values: 0.0 and -0.0 hash differently, and so do the same balls listed in
// another order.
uint64_t BallStreamScenario::StateHash() const {
    Fnv1a h;
    for (const game::Ball* b : _balls->AllBalls()) {
        h.Add(b->transform().Position());
        // A ball without a body counts as standing still, so each ball adds the same 24 bytes.
        h.Add(b->rb ? b->rb->Velocity() : Vector3(0.0f));
    }
    h.Add(static_cast<int64_t>(Live()));
    h.Add(Spawned());
    for (const game::Goal* g : _goals) {
        h.Add(static_cast<int64_t>(g->CurrentHealth()));
        h.Add(static_cast<int64_t>(g->ReceivedCount()));
    }
    return h.value;
}

double BallStreamScenario::SimulationSeconds() const {
    return _engine->GetSystem<engine::PhysicsWorld>()->SimulationSeconds();
}

}  // namespace scenarios
