#pragma once
// A small world for the ball and gate tests: an engine with physics and tweens, a ball manager whose
// pool builds balls as the content's template does, and helpers to place gates, walls and goals and
// to step simulated time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/fx/OutlineHighlight.h"
#include "engine/input/Finger.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/spline/SplineMesh.h"
#include "engine/spline/SplinePath.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/WorldText.h"
#include "game/ballsystem/Ball.h"
#include "game/ballsystem/BallManager.h"
#include "game/ballsystem/Goal.h"
#include "game/ballsystem/GoalCollider.h"
#include "game/ballsystem/IBallMultiplier.h"
#include "game/gatesystem/FixMultiplyGate.h"
#include "game/gatesystem/FlexibleGate.h"
#include "game/gatesystem/FlexibleGateHandle.h"

namespace balltest {

using engine::Vector3;

/// A gate that records what the multiplication routine asks of it.
class ScriptedGate : public engine::Component, public game::IBallMultiplier {
public:
    int32_t amount = 3;
    bool adjust = true;
    bool allow = true;
    Vector3 spawnPoint{0.0f, -1.0f, 0.0f};
    Vector3 velocity{0.0f, -4.0f, 0.0f};
    std::vector<std::string> calls;

    int32_t MultiplayAmount() const override { return amount; }
    bool ShouldAdjustVelocity() const override { return adjust; }
    Vector3 VelocityDirection() const override { return {0, -1, 0}; }
    void OnMultiplay() override { calls.push_back("OnMultiplay"); }
    bool CanMultiplay() const override { return allow; }
    void StartMultiply(game::Ball&) override { calls.push_back("StartMultiply"); }
    Vector3 GetSpawnPoint(game::Ball&) override {
        calls.push_back("GetSpawnPoint");
        return spawnPoint;
    }
    Vector3 GetVelocity(game::Ball&) override {
        calls.push_back("GetVelocity");
        return velocity;
    }
};

class BallWorld : public ::testing::Test {
protected:
    static constexpr float kStep = 0.01f;
    static constexpr int kHandleLayer = 8;

    BallWorld() {
        engine.time().SetFixedDeltaTime(kStep);
        input = &engine.AddSystem<engine::TouchInput>();
        input->SetScreenSize({540.0f, 960.0f});
        physics = &engine.AddSystem<engine::PhysicsWorld>();
        // Handles are found by the finger, not by balls.
        physics->IgnoreLayerCollision(0, kHandleLayer);
        engine.AddSystem<engine::TweenEngine>();
        engine.AddSystem<engine::RenderWorld>();
        engine::GameObject* cam = engine.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = cam->AddComponent<engine::Camera>();
        managerObject = engine.CreateObject("Balls");
        manager = managerObject->AddComponent<game::BallManager>();
        manager->Pool().SetFactory([this] { return BuildBall(); });
    }

    /// A ball as the content's template builds it: tag "Ball", a body kept on the play plane, a
    /// sphere of radius 0.15, a visible child.
    engine::GameObject* BuildBall() {
        ++ballsBuilt;
        // Inside a build, as a prefab copy is: the parts join physics with their fields set.
        engine.BeginBuild();
        engine::GameObject* g = engine.CreateObject("Ball");
        g->SetTag("Ball");
        auto* rb = g->AddComponent<engine::Rigidbody>();
        rb->constraints = engine::RigidbodyConstraints::FreezePositionZ |
                          engine::RigidbodyConstraints::FreezeRotationX |
                          engine::RigidbodyConstraints::FreezeRotationY;
        rb->collisionDetectionMode = engine::CollisionDetectionMode::Continuous;
        rb->useGravity = gravity;
        rb->parkWhenInactive = true;
        auto* col = g->AddComponent<engine::SphereCollider>();
        col->radius = 0.15f;
        engine::GameObject* body = engine.CreateObject("Body", &g->transform());
        auto* ball = g->AddComponent<game::Ball>();
        ball->rb = rb;
        ball->col = col;
        ball->body = body;
        engine.EndBuild();
        return g;
    }

    /// A fixed gate with a trigger box (full size `size`) at `position`, its label and exit point.
    game::FixMultiplyGate* AddFixedGate(const Vector3& position, int32_t amount,
                                        const Vector3& size = {3.0f, 0.4f, 1.0f}) {
        engine.BeginBuild();
        engine::GameObject* g = engine.CreateObject("Fixed Gate");
        g->transform().SetPosition(position);
        auto* gate = g->AddComponent<game::FixMultiplyGate>();
        gate->multiplyAmount = amount;
        engine::GameObject* trigger = engine.CreateObject("Trigger", &g->transform());
        auto* box = trigger->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        engine::GameObject* exit = engine.CreateObject("Exit", &g->transform());
        exit->transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
        exit->transform().SetUp({0.0f, -1.0f, 0.0f});
        gate->spawnPoint = exit;
        engine::GameObject* label = engine.CreateObject("Label", &g->transform());
        gate->amountText = label->AddComponent<engine::WorldText>();
        engine.EndBuild();
        return gate;
    }

    /// A goal at `position`: a tube along a three-point spline `width` wide (its middle sags), with a
    /// collider and a label carrier.
    game::Goal* AddGoal(const Vector3& position, int32_t maxHealth, game::Goal::GoalType type,
                        float width = 3.0f) {
        engine.BeginBuild();
        engine::GameObject* g = engine.CreateObject("Goal");
        g->transform().SetPosition(position);
        auto* goal = g->AddComponent<game::Goal>();
        goal->goalType = type;
        goal->maxHealth = maxHealth;
        engine::GameObject* shape = engine.CreateObject("Shape", &g->transform());
        auto* path = shape->AddComponent<engine::SplinePath>();
        path->splineType = engine::SplineType::CatmullRom;
        path->points.resize(3);
        path->points[0].position = {-width * 0.5f, 0.0f, 0.0f};
        path->points[2].position = {width * 0.5f, 0.0f, 0.0f};
        auto* mesh = shape->AddComponent<engine::SplineMesh>();
        mesh->radius = 0.1f;
        shape->AddComponent<engine::MeshCollider>();
        shape->AddComponent<game::GoalCollider>();
        engine::GameObject* text = engine.CreateObject("Text", &shape->transform());
        engine::GameObject* label = engine.CreateObject("Label", &text->transform());
        goal->splinePath = path;
        goal->splineMesh = mesh;
        goal->textContainer = text;
        goal->healthText = label->AddComponent<engine::WorldText>();
        engine.EndBuild();
        return goal;
    }

    /// A flexible gate built as the content's template is: a bar along a three-point spline between two
    /// handles `length` apart about `center`, a trigger along the bar, a label and an exit tube.
    game::FlexibleGate* AddFlexibleGate(const Vector3& center, float length, bool setUp = true) {
        engine.BeginBuild();
        engine::GameObject* g = engine.CreateObject("Flexible Gate");
        g->transform().SetPosition(center);
        auto* gate = g->AddComponent<game::FlexibleGate>();
        engine::GameObject* bar = engine.CreateObject("Bar", &g->transform());
        auto* path = bar->AddComponent<engine::SplinePath>();
        path->splineType = engine::SplineType::Linear;
        path->points.resize(3);
        auto* mesh = bar->AddComponent<engine::SplineMesh>();
        mesh->shape = engine::SplineMeshShape::Bar;
        gate->splinePath = path;
        gate->splineMesh = mesh;
        gate->gateMeshRenderer = bar->AddComponent<engine::MeshRenderer>();
        engine::GameObject* trigger = engine.CreateObject("Trigger", &g->transform());
        gate->triggerArea = trigger->AddComponent<engine::BoxCollider>();
        gate->triggerArea->isTrigger = true;
        gate->triggerArea->size = {length, gate->triggerThickness, 1.0f};
        game::FlexibleGateHandle* handles[2];
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* h =
                engine.CreateObject(i == 0 ? "Right Handle" : "Left Handle", &g->transform());
            h->SetLayer(kHandleLayer);
            h->transform().SetLocalPosition({i == 0 ? length * 0.5f : -length * 0.5f, 0.0f, 0.0f});
            auto* sphere = h->AddComponent<engine::SphereCollider>();
            sphere->radius = 0.3f;
            sphere->isTrigger = true;
            auto* handle = h->AddComponent<game::FlexibleGateHandle>();
            handle->handleType = i == 0 ? game::GateHandleType::Right : game::GateHandleType::Left;
            handle->flexibleGate = gate;
            handle->body = engine.CreateObject("Body", &h->transform());
            handle->outline = h->AddComponent<engine::OutlineHighlight>();
            handle->outline->SetEnabled(false);
            handles[i] = handle;
        }
        handles[0]->nextHandle = handles[1];
        handles[1]->nextHandle = handles[0];
        gate->rightHandle = handles[0];
        gate->leftHandle = handles[1];
        engine::GameObject* label = engine.CreateObject("Label", &g->transform());
        gate->valueText = label->AddComponent<engine::WorldText>();
        gate->valueText->text = "X?";
        gate->spawnPoint = engine.CreateObject("Exit Tube", &g->transform());
        engine.EndBuild();
        if (setUp) {
            gate->setStartLength = true;
            gate->startLength = length;
            gate->Setup(nullptr, true);
        }
        return gate;
    }

    /// Screen pixels of a world point, as the main camera sees it.
    engine::Vector2 ScreenOf(const Vector3& world) const {
        return engine::Vector2(camera->WorldToScreenPoint(world));
    }

    /// A static box (wall, floor) of full size `size`.
    engine::GameObject* AddBox(const std::string& name, const Vector3& position, const Vector3& size,
                               bool trigger = false, engine::Transform* parent = nullptr) {
        // Inside a build, so the collider joins the world with its fields already set.
        engine.BeginBuild();
        engine::GameObject* g = engine.CreateObject(name, parent);
        g->transform().SetPosition(position);
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        engine.EndBuild();
        return g;
    }

    game::Ball* Spawn(const Vector3& at, const Vector3& velocity = Vector3(0.0f)) {
        game::Ball* b = manager->SpawnBall(at, engine::IdentityRotation());
        if (b) b->AddForce(velocity);
        return b;
    }

    void Step(int frames = 1, float dt = kStep) {
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
    /// Steps until `done` or `seconds` of game time passed; true when done.
    template <class F>
    bool StepUntil(F&& done, float seconds, float dt = kStep) {
        for (float t = 0.0f; t < seconds; t += dt) {
            if (done()) return true;
            engine.Step(dt);
        }
        return done();
    }
    double Now() const { return engine.time().Elapsed(); }
    size_t InPlay() const { return manager->AllBalls().size(); }

    engine::Engine engine;
    engine::TouchInput* input = nullptr;
    engine::PhysicsWorld* physics = nullptr;
    engine::Camera* camera = nullptr;
    engine::GameObject* managerObject = nullptr;
    game::BallManager* manager = nullptr;
    bool gravity = true;
    int ballsBuilt = 0;
};

}  // namespace balltest
