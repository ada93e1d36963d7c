#pragma once
// A scene of the game's own content loaded with the whole runtime as the game loads it, its first frame
// run, the log captured from before the load: for the tests of scenes authored in content.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/GameRuntime.h"

namespace gametest {

class ContentSceneTest : public ::testing::Test {
protected:
    /// Loads `scene` from the content folder and runs one frame; a scene that does not load fails the
    /// test (wrap the call in ASSERT_NO_FATAL_FAILURE to stop there).
    void LoadContentScene(const std::string& scene) {
        engine = StartGameRuntime();
        ASSERT_NE(engine->GetSystem<engine::SceneManager>()->LoadScene(scene), nullptr) << scene;
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0f / 60.0f);
    }
    template <class T>
    T* Find() const {
        return engine->FindObjectOfType<T>();
    }

    engine::LogCapture log;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace gametest
