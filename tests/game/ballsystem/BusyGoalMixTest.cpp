// What a player hears over a busy goal: the Game scene's own sounds (a collect per paid ball, the
// music, the gates' feedback) mixed as the window's device gets them, recorded and searched for clipping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "game/ballsystem/BallManager.h"
#include "game/ballsystem/Goal.h"
#include "kit/modules/gameloop/GameManager.h"
#include "tests/game/ContentSceneTest.h"

namespace {

class BusyGoalMixTest : public gametest::ContentSceneTest {};

TEST_F(BusyGoalMixTest, AThickStreamOfPaymentsNeverReachesFullScale) {
    ASSERT_NO_FATAL_FAILURE(LoadContentScene("Game"));
    auto* mixer = engine->GetSystem<engine::AudioMixer>();
    auto* balls = Find<game::BallManager>();
    auto* goal = Find<game::Goal>();
    auto* loop = Find<kit::GameManager>();
    ASSERT_TRUE(mixer && balls && goal && loop);
    ASSERT_TRUE(loop->StartGame());
    goal->maxHealth = 1000000;  // never fills: the stream goes on for the whole recording
    goal->SetCurrentHealth(goal->maxHealth);
    const engine::AudioClip* collect = mixer->LoadClip({"sounds/collect.ogg"});
    ASSERT_TRUE(collect);

    mixer->SetStreaming(true);
    const int perFrame = mixer->SampleRate() / 60;
    std::vector<float> recording, block(static_cast<size_t>(perFrame) * 2);
    recording.reserve(static_cast<size_t>(perFrame) * 2 * 60 * 6);
    int mostCollects = 0;
    for (int frame = 0; frame < 60 * 6; ++frame) {
        // A thick stream right over the goal: six balls a frame.
        if (frame < 60 * 5)
            for (int i = 0; i < 6; ++i)
                balls->SpawnBall({-1.5f + 0.6f * static_cast<float>(i), 0.5f, 0.0f}, {});
        Frames(1);
        mostCollects = std::max(mostCollects, mixer->VoicesOf(collect));
        mixer->Pull(block.data(), perFrame);
        recording.insert(recording.end(), block.begin(), block.end());
    }
    mixer->SetStreaming(false);

    int clipped = 0;
    float highest = 0.0f;
    for (float s : recording) {
        highest = std::max(highest, std::fabs(s));
        if (std::fabs(s) >= 0.999f) ++clipped;
    }
    EXPECT_GE(mostCollects, mixer->maxVoicesPerClip) << "the goal was busy: payments stacked up";
    EXPECT_GT(highest, 0.3f) << "the stream was heard";
    EXPECT_EQ(clipped, 0) << "of " << recording.size() << " samples; loudest " << highest;
    EXPECT_LE(highest, mixer->limiterCeiling);
}

}  // namespace
