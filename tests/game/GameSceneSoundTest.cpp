// The Game scene's effect sets (refusals, upgrades, bought gates, a completed chunk) sound on the
// surviving sound module's effects channel however the scene was reached: from the splash, which starts
// the root manager, and on NEXT LEVEL and RESTART, which load the scene over it with a copy of the
// manager that removes itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fx/FeedbackPlayer.h"
#include "game/core/LevelManager.h"
#include "kit/modules/gameloop/GameManager.h"
#include "kit/modules/gameloop/GamePauseManager.h"
#include "kit/modules/levels/LevelsManager.h"
#include "kit/modules/sceneloader/SceneLoader.h"
#include "kit/modules/sound/SoundManager.h"
#include "kit/ui/ActionButton.h"
#include "support/GameRuntime.h"

namespace {

class GameSceneSoundTest : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0f / 60.0f);
    }
    void Start() {
        engine = StartGameRuntime();
        engine->GetSystem<engine::SceneManager>()->SceneLoaded.Add([this](engine::Scene&) { ++loads; });
    }
    /// Steps until one more scene has loaded, it is the Game scene and its transition is over.
    void WaitForNextGameScene() {
        const int before = loads;
        for (int i = 0; i < 600; ++i) {
            Frames(1);
            const kit::SceneLoader* loader = kit::SceneLoader::Instance();
            if (loads > before && engine->ActiveScene().Name() == "Game" && game::LevelManager::Instance() &&
                (!loader || !loader->IsLoading()))
                return;
        }
        FAIL() << "the Game scene did not finish loading";
    }
    kit::ActionButton* Button(const std::string& path) {
        for (kit::ActionButton* b : engine->FindObjectsOfType<kit::ActionButton>(true))
            if (b->gameObject().Path() == path) return b;
        ADD_FAILURE() << "no action button " << path;
        return nullptr;
    }
    /// Plays every effect set of the scene that has a sound and checks that each of its sounds started a
    /// voice on the live sound module's effects channel.
    void ExpectEveryEffectSoundHeard(const std::string& when) {
        SCOPED_TRACE(when);
        kit::SoundManager* sound = kit::SoundManager::Instance();
        ASSERT_NE(sound, nullptr);
        engine::AudioSource* effects = sound->sfxAudioSource;
        ASSERT_NE(effects, nullptr);
        auto* mixer = engine->GetSystem<engine::AudioMixer>();
        std::set<std::string> heard;
        for (engine::FeedbackPlayer* fx : engine->FindObjectsOfType<engine::FeedbackPlayer>(true)) {
            std::multiset<std::string> sounds;
            for (const engine::Feedback& f : fx->feedbacks)
                if (f.type == engine::FeedbackType::Sound && f.active) sounds.insert(f.clip.path);
            if (sounds.empty()) continue;
            const size_t played = mixer->Played().size(), voices = mixer->VoiceCount();
            fx->Play();
            std::multiset<std::string> onEffects;
            for (size_t i = played; i < mixer->Played().size(); ++i)
                if (mixer->Played()[i].source == effects->Id()) onEffects.emplace(mixer->Played()[i].clip);
            EXPECT_EQ(onEffects, sounds) << "'" << fx->gameObject().Path() << "'";
            EXPECT_EQ(mixer->VoiceCount(), voices + sounds.size()) << "'" << fx->gameObject().Path() << "'";
            // By name alone: the clips' file format is the content's to choose.
            for (const std::string& clip : onEffects)
                heard.insert(std::filesystem::path(clip).stem().string());
            fx->Stop();
        }
        for (const char* name : {"reject", "upgrade", "chunk_complete"})
            EXPECT_TRUE(heard.contains(name)) << name;
        EXPECT_EQ(log.Count("has no audio source"), 0);
    }

    engine::LogCapture log;
    std::unique_ptr<engine::Engine> engine;
    int loads = 0;
};

TEST_F(GameSceneSoundTest, EffectSoundsAreHeardAfterTheSplashANextLevelAndARestart) {
    Start();
    ASSERT_NE(engine->GetSystem<engine::SceneManager>()->LoadScene(0), nullptr);
    ASSERT_EQ(engine->ActiveScene().Name(), "Splash");
    ASSERT_NO_FATAL_FAILURE(WaitForNextGameScene());
    ASSERT_NO_FATAL_FAILURE(ExpectEveryEffectSoundHeard("after the splash"));

    ASSERT_TRUE(kit::GameManager::Instance()->StartGame());
    ASSERT_TRUE(kit::GameManager::Instance()->WinGame());
    Frames(60);
    kit::ActionButton* next = Button("UI/Win/Next");
    ASSERT_NE(next, nullptr);
    next->Click();
    ASSERT_NO_FATAL_FAILURE(WaitForNextGameScene());
    EXPECT_EQ(kit::LevelsManager::Instance()->CurrentLevelIndex(), 2);
    ASSERT_NO_FATAL_FAILURE(ExpectEveryEffectSoundHeard("after NEXT LEVEL"));

    ASSERT_TRUE(kit::GameManager::Instance()->StartGame());
    Frames(30);
    auto* pause = engine->FindObjectOfType<kit::GamePauseManager>();
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->Pause());
    Frames(30);
    kit::ActionButton* restart = Button("UI/Pause/Panel/Restart");
    ASSERT_NE(restart, nullptr);
    restart->Click();
    ASSERT_NO_FATAL_FAILURE(WaitForNextGameScene());
    ASSERT_NO_FATAL_FAILURE(ExpectEveryEffectSoundHeard("after RESTART"));
    EXPECT_EQ(loads, 4) << "the splash and three Game scenes";
}

}  // namespace
