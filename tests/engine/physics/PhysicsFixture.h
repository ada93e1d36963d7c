#pragma once
// A small world for physics tests: an engine with a physics world stepped at the fixed step, and
// helpers that make the usual pieces (static boxes, balls on the plane z = 0).
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

/// Records every notification its object receives.
struct Recorder : Component {
    std::vector<Collision> collisions;
    std::vector<Collider*> triggers;
    void OnCollisionEnter(const Collision& c) override { collisions.push_back(c); }
    void OnTriggerEnter(Collider& c) override { triggers.push_back(&c); }
};

struct PhysicsFixture : ::testing::Test {
    Engine engine;
    PhysicsWorld& world = engine.AddSystem<PhysicsWorld>();

    GameObject* Box(const char* name, Vector3 position, Vector3 size, bool trigger = false, int layer = 0) {
        GameObject* g = engine.CreateObject(name);
        g->SetLayer(layer);
        g->transform().SetPosition(position);
        auto* box = g->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        box->Refresh();
        return g;
    }

    GameObject* Ball(const char* name, Vector3 position, float radius = 0.15f, int layer = 0) {
        GameObject* g = engine.CreateObject(name);
        g->SetTag("Ball");
        g->SetLayer(layer);
        g->transform().SetPosition(position);
        auto* rb = g->AddComponent<Rigidbody>();
        rb->constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                          RigidbodyConstraints::FreezeRotationY;
        rb->SetConstraints(rb->constraints);
        auto* sphere = g->AddComponent<SphereCollider>();
        sphere->radius = radius;
        sphere->Refresh();
        return g;
    }

    /// Steps whole fixed steps covering `seconds` of game time.
    void Run(float seconds) {
        float dt = engine.time().FixedDeltaTime();
        int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
};

}  // namespace physics_test
