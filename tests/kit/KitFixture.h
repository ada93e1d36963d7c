#pragma once
// An engine with an in-memory save file, for the kit's module tests; SaveStore works on it.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/save/SaveFile.h"

struct KitFixture : ::testing::Test {
    engine::Engine engine;
    engine::SaveFile* save = nullptr;
    KitFixture() { save = &engine.AddSystem<engine::SaveFile>(engine, ":memory:"); }
    void Frame() { engine.Step(1.0f / 60.0f); }
};
