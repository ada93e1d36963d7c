/*
 * Builds a fixed scene of boxes and balls in one vertical plane, steps it at a constant rate and
 * condenses the outcome into one number. The balls start in staggered rows, fall through a trigger
 * band, past two tilted boxes and onto a ramp that leads towards a goal trigger. Counters on the
 * band, ramp and goal tally the enter notifications while the engine steps. The state hash then
 * mixes those tallies with the motion of the balls, so two runs can be compared by a single value.
 */
#include "support/BallDropScenario.h"

#include <cstring>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace scenarios {

using namespace engine;

/// Counts the enter notifications its object receives.
class EnterCounter : public Component {
public:
    // Counts notifications, not distinct balls: one that leaves and enters again adds another.
    int triggers = 0;
    int collisions = 0;
    void OnTriggerEnter(Collider&) override { ++triggers; }
    void OnCollisionEnter(const Collision&) override { ++collisions; }
};

namespace {

constexpr int kPerRow = 20;
constexpr float kSpacing = 0.4f;
constexpr float kRadius = 0.15f;
constexpr float kLowestRow = 8.0f;

// Centres a row on x = 0 and shifts odd rows by half a spacing. Ball 0 is at (-3.8, 8.0), ball 19
// at (3.8, 8.0) and ball 20 opens the next row at (-3.6, 8.4). Neighbours are at least 0.4 apart
// against a diameter of 0.3, so no two balls overlap at the start.
Vector3 BallPosition(int i) {
    int row = i / kPerRow, col = i % kPerRow;
    float x = -0.5f * (kPerRow - 1) * kSpacing + col * kSpacing + (row % 2 ? 0.5f * kSpacing : 0.0f);
    return {x, kLowestRow + row * kSpacing, 0.0f};
}

GameObject* Box(Engine& engine, const char* name, Vector3 position, Vector3 size, float degreesAboutZ = 0.0f,
                bool trigger = false) {
    GameObject* g = engine.CreateObject(name);
    g->transform().SetPosition(position);
    if (degreesAboutZ != 0.0f) g->transform().SetRotation(AngleAxis(degreesAboutZ, Vec3::Forward));
    auto* box = g->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    box->material.friction = 0.3f;
    box->material.bounciness = 0.3f;
    return g;
}

// The 64-bit FNV-1a hash: each byte is xored in before the multiply, so the result depends on the
// order of the Add calls.
struct Fnv1a {
    uint64_t value = 0xcbf29ce484222325ull;
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 0x100000001b3ull;
    }
    void Add(const Vector3& v) {
        // Copies the three components out so that nothing else a Vector3 may hold gets hashed. The
        // comparison is by bits: even 0.0 and -0.0 give different hashes.
        float f[3] = {v.x, v.y, v.z};
        Add(f, sizeof f);
    }
    void Add(int n) { Add(&n, sizeof n); }
};

}  // namespace

BallDropScenario::BallDropScenario(int ballCount) {
    _engine.time().SetFixedDeltaTime(kStep);
    _engine.AddSystem<PhysicsWorld>();
    _engine.BeginBuild();
    Box(_engine, "Floor", {3.5f, -0.5f, 0.0f}, {20.0f, 1.0f, 1.0f});
    Box(_engine, "WallLeft", {-6.25f, 4.0f, 0.0f}, {0.5f, 9.0f, 1.0f});
    Box(_engine, "WallRight", {13.25f, 4.0f, 0.0f}, {0.5f, 9.0f, 1.0f});
    _band = Box(_engine, "Band", {0.0f, 6.5f, 0.0f}, {12.0f, 0.5f, 1.0f}, 0.0f, true)
                ->AddComponent<EnterCounter>();
    Box(_engine, "BoxLeft", {-2.0f, 4.5f, 0.0f}, {1.2f, 0.3f, 1.0f}, 10.0f);
    Box(_engine, "BoxRight", {2.2f, 4.0f, 0.0f}, {1.2f, 0.3f, 1.0f}, -10.0f);
    // The ramp falls to the right and ends short of the right wall, leaving a gap the balls drop through.
    _ramp =
        Box(_engine, "Ramp", {-0.6f, 2.8f, 0.0f}, {9.0f, 0.3f, 1.0f}, -20.0f)->AddComponent<EnterCounter>();
    // The ramp's centre line ends near x = 3.63, y = 1.26, and this trigger spans x 3.8 to 5.8 and
    // y 0.1 to 1.1, just beyond and below that end.
    _goal = Box(_engine, "Goal", {4.8f, 0.6f, 0.0f}, {2.0f, 1.0f, 1.0f}, 0.0f, true)
                ->AddComponent<EnterCounter>();

    _balls.reserve(static_cast<size_t>(ballCount));
    for (int i = 0; i < ballCount; ++i) {
        GameObject* g = _engine.CreateObject("Ball");
        g->SetTag("Ball");
        g->transform().SetPosition(BallPosition(i));
        auto* rb = g->AddComponent<Rigidbody>();
        // Keeps each ball in the z = 0 plane, free to spin about z alone.
        rb->constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                          RigidbodyConstraints::FreezeRotationY;
        auto* sphere = g->AddComponent<SphereCollider>();
        sphere->radius = kRadius;
        sphere->material.friction = 0.3f;
        sphere->material.bounciness = 0.3f;
        _balls.push_back(g);
    }
    _engine.EndBuild();
}

void BallDropScenario::Step() {
    // The frame length equals the fixed delta time set in the constructor, so frame time and fixed
    // time advance by the same amount.
    _engine.Step(kStep);
    ++_steps;
}

uint64_t BallDropScenario::StateHash() const {
    Fnv1a h;
    // Goes in creation order, so two balls trading places changes the hash. The step count is left
    // out.
    for (GameObject* g : _balls) {
        const auto* rb = g->GetComponent<Rigidbody>();
        h.Add(g->transform().Position());
        h.Add(rb->Velocity());
        h.Add(rb->AngularVelocity());
    }
    h.Add(BandEnters());
    h.Add(GoalEnters());
    h.Add(RampHits());
    return h.value;
}

int BallDropScenario::BandEnters() const {
    return _band->triggers;
}
int BallDropScenario::GoalEnters() const {
    return _goal->triggers;
}
int BallDropScenario::RampHits() const {
    return _ramp->collisions;
}

}  // namespace scenarios
