#pragma once
// An engine with a tween system, stepped at 60 frames per second.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenEngine.h"

namespace tweentest {

constexpr float kFrame = 1.0f / 60.0f;

class Host : public engine::Component {};

struct TweenFixture : ::testing::Test {
    engine::Engine engine;
    engine::TweenEngine& tweens = engine.AddSystem<engine::TweenEngine>();
    engine::GameObject* object = engine.CreateObject("Target");
    engine::Transform& t = object->transform();

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    // Steps whole frames until `seconds` of frame time have passed since now.
    void Run(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
};

}  // namespace tweentest
