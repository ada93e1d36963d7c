#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"

using namespace engine;

namespace {

std::vector<std::string> calls;

struct Late final : EngineSystem {
    void OnUpdate() override { calls.push_back("late:update"); }
    void OnLateUpdate() override { calls.push_back("late:late"); }
};

// Adds a system from inside its own hook, as a component enabled by a physics callback may.
struct Adder final : EngineSystem {
    void OnFixedStep(float) override {
        if (!_engine->GetSystem<Late>()) {
            for (int i = 0; i < 20; ++i) _engine->AddSystem<Late>();  // enough to make the list reallocate
        }
    }
};

TEST(SystemAddedDuringFrame, JoinsTheRestOfTheFrameSafely) {
    calls.clear();
    Engine engine;
    engine.AddSystem<Adder>();
    engine.Step(0.02f);
    // Each of the 20 added systems ran its update and late hooks in the frame that added it.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "late:update"), 20);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "late:late"), 20);
}

}  // namespace
