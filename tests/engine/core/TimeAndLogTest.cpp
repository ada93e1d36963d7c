/*
 * Checks the engine's clock and its log settings. The time tests drive an Engine through
 * HeadlessRunner and compare scaled time, unscaled time and the number of fixed steps. The log
 * tests work on static settings shared by the whole process, so those that change them hold a
 * LogSettingsGuard.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "support/LogSettingsGuard.h"

using namespace engine;

namespace {

struct FixedCounter : Component {
    int fixed = 0;
    float seenFixedDelta = 0.0f;
    void OnFixedUpdate() override {
        ++fixed;
        // Read inside the fixed hook, the delta is the fixed step of 0.02 s and not the frame's
        // 1/60 s.
        seenFixedDelta = engine().time().DeltaTime();
    }
};

TEST(TimeTest, ScaledUnscaledAndFixedStep) {
    Engine engine;
    auto* c = engine.CreateObject("C")->AddComponent<FixedCounter>();
    HeadlessRunner runner(engine);
    runner.RunFor(1.0);
    EXPECT_EQ(engine.time().FrameCount(), 60u);
    EXPECT_NEAR(engine.time().Elapsed(), 1.0, 1e-5);
    EXPECT_EQ(c->fixed, 50) << "0.02 s fixed step over one second";
    EXPECT_FLOAT_EQ(c->seenFixedDelta, 0.02f);

    engine.time().SetTimeScale(0.0f);
    runner.RunFor(1.0);
    EXPECT_NEAR(engine.time().Elapsed(), 1.0, 1e-5) << "scaled time stands still";
    EXPECT_NEAR(engine.time().UnscaledElapsed(), 2.0, 1e-5);
    EXPECT_EQ(c->fixed, 50) << "no fixed steps at time scale 0";
    EXPECT_EQ(engine.time().DeltaTime(), 0.0f);

    engine.time().SetTimeScale(2.0f);
    runner.RunFor(0.5);
    // Half a second at scale 2 adds 1.0 to the 1.0 already elapsed. That scaled second holds 1.0 /
    // 0.02 = 50 more fixed steps, which makes 100.
    EXPECT_NEAR(engine.time().Elapsed(), 2.0, 1e-4);
    EXPECT_EQ(c->fixed, 100);

    // A long hitch is cut to the maximum delta so physics cannot spiral.
    engine.time().SetTimeScale(1.0f);
    engine.Step(5.0f);
    EXPECT_NEAR(engine.time().DeltaTime(), engine.time().MaximumDeltaTime(), 1e-6);
}

TEST(TimeTest, HeldTimeStandsStillAndTheScaleAppliesAgainOnRelease) {
    Engine engine;
    auto* c = engine.CreateObject("C")->AddComponent<FixedCounter>();
    HeadlessRunner runner(engine);
    engine.time().SetTimeScale(2.0f);
    engine.time().SetHeld(true);
    runner.RunFor(1.0);
    EXPECT_EQ(engine.time().Elapsed(), 0.0);
    EXPECT_EQ(c->fixed, 0);
    EXPECT_EQ(engine.time().TimeScale(), 2.0f) << "the game's scale is left alone";
    engine.time().SetHeld(false);
    runner.RunFor(0.5);
    // Only the 0.5 s after the release counts, at scale 2. The second spent held is not caught up,
    // or there would be more than 50 fixed steps.
    EXPECT_NEAR(engine.time().Elapsed(), 1.0, 1e-4);
    EXPECT_EQ(c->fixed, 50);
}

TEST(TimeTest, HeadlessRunsAreDeterministic) {
    auto run = [] {
        Engine engine;
        engine.random().SetSeed(42);
        double sum = 0;
        HeadlessRunner runner(engine);
        runner.afterFrame = [&](uint64_t) {
            // Weighting each draw by the clock makes the sum depend on the random sequence, its
            // order and the frame times together.
            sum += engine.random().Range(0.0f, 1.0f) * engine.time().Elapsed();
            return true;
        };
        runner.RunFor(2.0);
        return sum;
    };
    // Compared exactly, with no tolerance, since two runs from the same seed must match to the
    // last bit.
    EXPECT_EQ(run(), run());
}

TEST(LogTest, ColourTagsBecomeAnsiOrAreStripped) {
    // Tag names match in any case, so </Color> closes <color=White>.
    EXPECT_EQ(Log::StripTags("Action => <color=White>WinGame</Color>"), "Action => WinGame");
    EXPECT_EQ(Log::StripTags("Can't <color=yellow>Start</color> Game"), "Can't Start Game");
    EXPECT_EQ(Log::TagsToAnsi("<color=White>x</Color>"), "\x1b[97mx\x1b[0m");
    // A hex colour becomes a 24-bit escape with its bytes in decimal, FF to 255, while a named one
    // gets a short code such as 97.
    EXPECT_EQ(Log::TagsToAnsi("<color=#FF0000>r</color>"), "\x1b[38;2;255;0;0mr\x1b[0m");
    EXPECT_EQ(Log::StripTags("a < b and <b>bold</b>"), "a < b and <b>bold</b>") << "other text untouched";
}

TEST(LogTest, DebugSwitchAndCaptureKeepTags) {
    LogCapture capture;
    testing_support::LogSettingsGuard logSettings;
    Log::SetDebugEnabled(false);
    Log::Debug("hidden");
    Log::Info("Action => <color=White>Save</Color>");
    Log::SetDebugEnabled(true);
    Log::Debug("shown");
    // Two lines, the Info and the second Debug. The first Debug came while debug was off and is
    // not captured at all.
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].text, "Action => <color=White>Save</Color>");
    EXPECT_TRUE(capture.Contains("shown"));
    EXPECT_FALSE(capture.Contains("hidden"));
}

TEST(LogTest, SettingsGuardPutsBackWhatItFound) {
    testing_support::LogSettingsGuard outer;
    // All four combinations are tried, because a guard that merely set fixed defaults would pass
    // in one of them.
    for (bool console : {false, true}) {
        for (bool debug : {false, true}) {
            Log::SetConsoleEnabled(console);
            Log::SetDebugEnabled(debug);
            {
                testing_support::LogSettingsGuard guard;
                Log::SetConsoleEnabled(!console);
                Log::SetDebugEnabled(!debug);
            }
            EXPECT_EQ(Log::ConsoleEnabled(), console);
            EXPECT_EQ(Log::DebugEnabled(), debug);
        }
    }
}

}  // namespace
