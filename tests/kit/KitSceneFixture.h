#pragma once
// A scratch content folder and an engine with the whole runtime on it, for kit tests that load real
// scenes and assets written by the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/SceneManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/TouchInput.h"
#include "engine/runtime/RegisterEngineTypes.h"
#include "engine/runtime/Runtime.h"
#include "engine/save/SaveFile.h"
#include "kit/RegisterKitTypes.h"
#include "support/ScratchFolderTest.h"

class KitSceneTest : public ScratchFolderTest {
protected:
    KitSceneTest() : ScratchFolderTest("kit") {}
    void SetUp() override {
        engine::RegisterEngineTypes();
        kit::RegisterKitTypes();
        ScratchFolderTest::SetUp();
    }
    void TearDown() override {
        engine.reset();  // the save and assets close before their folder goes
        ScratchFolderTest::TearDown();
    }
    /// A fresh engine on the scratch folder (call after writing build.json).
    void Start(const std::string& savePath = ":memory:") { StartOn(dir.string(), savePath); }
    /// A fresh engine on the game's own content folder.
    void StartOnGameContent(const std::string& savePath = ":memory:") {
        StartOn(BALLSTREAM_SOURCE_DIR "/content", savePath);
    }
    /// The game's own content with its "Game" scene loaded and one frame run (first-frame hooks done).
    bool StartGameScene() {
        StartOnGameContent();
        bool loaded = Scenes().LoadScene("Game") != nullptr;
        Frames(1);
        return loaded;
    }
    void StartOn(const std::string& contentDir, const std::string& savePath) {
        engine.reset();
        engine = std::make_unique<engine::Engine>();
        engine::RuntimeOptions options;
        options.contentDir = contentDir;
        options.savePath = savePath;
        engine::InstallRuntime(*engine, options);
    }
    engine::SceneManager& Scenes() { return *engine->GetSystem<engine::SceneManager>(); }
    engine::TouchInput& Input() { return *engine->GetSystem<engine::TouchInput>(); }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine->Step(dt);
    }
    /// Presses the keys together for one frame.
    void Keys(std::initializer_list<const char*> keys) {
        for (const char* k : keys) Input().InjectKey(k, true);
        Frames(1);
        for (const char* k : keys) Input().InjectKey(k, false);
        Frames(1);
    }

    std::unique_ptr<engine::Engine> engine;
    engine::LogCapture log;
};
