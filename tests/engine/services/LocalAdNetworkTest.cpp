// The local ad network: answers after its delays through the listener calls, fails at its rate, shows
// an interstitial card that holds game time still and closes on time or on a tap, and a banner strip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/TouchInput.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

// Writes every call it hears as one line.
struct Recorder : IAdInitializationListener, IAdLoadListener, IAdShowListener {
    // Calls are kept in the order they arrive, so a test can check the sequence as well as the
    // content. The free-text messages are left out and only the error's name is recorded.
    std::vector<std::string> heard;
    void OnInitializationComplete() override { heard.push_back("init ok"); }
    void OnInitializationFailed(AdInitializationError e, const std::string&) override {
        heard.push_back(std::string("init failed ") + ToString(e));
    }
    void OnAdLoaded(const std::string& p) override { heard.push_back("loaded " + p); }
    void OnAdFailedToLoad(const std::string& p, AdLoadError e, const std::string&) override {
        heard.push_back("load failed " + p + " " + ToString(e));
    }
    void OnAdShowFailure(const std::string& p, AdShowError e, const std::string&) override {
        heard.push_back("show failed " + p + " " + ToString(e));
    }
    void OnAdShowStart(const std::string& p) override { heard.push_back("start " + p); }
    void OnAdShowClick(const std::string& p) override { heard.push_back("click " + p); }
    void OnAdShowComplete(const std::string& p, AdShowCompletionState s) override {
        heard.push_back("complete " + p + " " + ToString(s));
    }
};

// A listener that is a scene object, so it can be destroyed while an answer is on its way.
class ListeningComponent : public Component, public Recorder {};

class LocalAdNetworkTest : public ::testing::Test {
protected:
    Engine engine;
    // Members are built in the order they are declared: the engine has to exist before its
    // systems, and the input before the UI that takes its address.
    TouchInput& input = engine.AddSystem<TouchInput>();
    UISystem& ui = engine.AddSystem<UISystem>(&input);
    LocalAdNetwork& ads = engine.AddSystem<LocalAdNetwork>();
    Recorder r;
    std::vector<bool> focus;

    LocalAdNetworkTest() {
        // The banner test's numbers come from this size: the centre lies at 540 / 2 = 270 and the
        // top edge at 960.
        input.SetScreenSize({540, 960});
        engine.FocusChanged.Add([this](bool f) { focus.push_back(f); });
    }
    void Run(float seconds) {
        // The half added before the cast rounds to the nearest frame. 0.6 s is 36 frames, but a
        // float quotient just below 36 would otherwise be cut to 35.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) engine.Step(kFrame);
    }
    // Leaves the network initialised with one interstitial loaded. The record is emptied last, so
    // that a test sees only the calls it causes itself.
    void Ready() {
        ads.Initialize("game-1", true, &r);
        Run(0.6f);
        ads.Load("Interstitial", &r);
        Run(0.6f);
        r.heard.clear();
    }
};

TEST_F(LocalAdNetworkTest, InitialisationAndLoadsAnswerAfterTheirDelays) {
    ads.Initialize("game-1", true, &r);
    EXPECT_FALSE(ads.IsInitialized());
    // Silence after 0.4 s and an answer by 0.6 s place the delay between the two without fixing
    // its exact value.
    Run(0.4f);
    EXPECT_TRUE(r.heard.empty());
    Run(0.2f);
    EXPECT_EQ(r.heard, std::vector<std::string>{"init ok"});
    EXPECT_TRUE(ads.IsInitialized());
    EXPECT_EQ(ads.GameId(), "game-1");
    EXPECT_TRUE(ads.TestMode());

    ads.Load("Interstitial", &r);
    Run(0.4f);
    EXPECT_FALSE(ads.IsLoaded("Interstitial"));
    Run(0.2f);
    EXPECT_TRUE(ads.IsLoaded("Interstitial"));
    EXPECT_EQ(r.heard.back(), "loaded Interstitial");
    // Runs on real time: a frozen game does not hold the network up.
    engine.time().SetTimeScale(0.0f);
    ads.Load("Other", &r);
    Run(0.6f);
    EXPECT_EQ(r.heard.back(), "loaded Other");
}

TEST_F(LocalAdNetworkTest, RequestsThatCannotSucceedFailThroughTheListener) {
    // Both requests come before Initialize. They still answer through the listener, within one
    // frame and in the order they were made.
    ads.Load("Interstitial", &r);
    ads.Show("Interstitial", &r);
    Run(kFrame);
    EXPECT_EQ(r.heard, (std::vector<std::string>{"load failed Interstitial InitializeFailed",
                                                 "show failed Interstitial NotInitialized"}));
    r.heard.clear();
    ads.Initialize("", true, &r);
    Run(0.6f);
    EXPECT_EQ(r.heard, std::vector<std::string>{"init failed InvalidArgument"});
    EXPECT_FALSE(ads.IsInitialized());

    r.heard.clear();
    // A failed initialisation is not final: a second call with a usable id succeeds.
    ads.Initialize("game-1", true, &r);
    Run(0.6f);
    ads.Show("Interstitial", &r);  // initialised but nothing loaded
    Run(kFrame);
    EXPECT_EQ(r.heard.back(), "show failed Interstitial NotReady");
    EXPECT_EQ(ads.InterstitialCard(), nullptr);
}

TEST_F(LocalAdNetworkTest, TheFailureRateFailsLoadsAtThatRate) {
    ads.Settings().failureRate = 1.0f;
    ads.Initialize("game-1", true, &r);
    Run(0.6f);
    EXPECT_EQ(r.heard, std::vector<std::string>{"init failed InternalError"});
    // The rate applies to initialisation as well, so it goes to 0 to get past that step and is
    // raised again for the loads.
    ads.Settings().failureRate = 0.0f;
    ads.Initialize("game-1", true, &r);
    Run(0.6f);
    ads.Settings().failureRate = 0.5f;
    int failed = 0;
    for (int i = 0; i < 200; ++i) ads.Load("Interstitial", &r);
    Run(0.6f);
    for (const std::string& h : r.heard) failed += h == "load failed Interstitial NoFill";
    // Half of 200 loads is 100, with a standard deviation of about 7, so bounds 30 away leave
    // chance very little room to fail the test.
    EXPECT_GT(failed, 70);
    EXPECT_LT(failed, 130);
}

TEST_F(LocalAdNetworkTest, AnInterstitialHoldsGameTimeStillAndClosesByItselfAfterItsTime) {
    Ready();
    engine.time().SetTimeScale(0.5f);  // the game's own scale, given back afterwards
    ads.Show("Interstitial", &r);
    // No frame has run since Show, so the start is reported from within the call.
    EXPECT_EQ(r.heard, std::vector<std::string>{"start Interstitial"});
    ASSERT_NE(ads.InterstitialCard(), nullptr);
    EXPECT_FALSE(ads.IsLoaded("Interstitial")) << "a shown ad is used up";
    auto* countdown = ads.InterstitialCard()->transform().Find("Backdrop")->Find("Card")->Find("Countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->gameObject().GetComponent<Text>()->text, "Closes in 5 s  -  tap to close");
    ads.Show("Interstitial", &r);
    Run(kFrame);
    EXPECT_EQ(r.heard.back(), "show failed Interstitial AlreadyShowing");

    // The time is later compared for exact equality, which works because nothing at all may be
    // added while the card is up.
    const double gameTime = engine.time().Elapsed();
    Run(2.1f);
    EXPECT_EQ(engine.time().Elapsed(), gameTime) << "the game stands still under the card";
    EXPECT_EQ(engine.time().TimeScale(), 0.5f);
    // One frame and 2.1 s have passed, so about 2.9 s of the 5 remain, shown rounded up as 3. This
    // is the last use of `countdown`, which belongs to the card and goes away with it.
    EXPECT_EQ(countdown->gameObject().GetComponent<Text>()->text, "Closes in 3 s  -  tap to close");
    // This brings the card's age to about 4.9 s, just short of closing; the 0.2 s after it carry
    // it past 5.
    Run(2.8f);
    EXPECT_NE(ads.InterstitialCard(), nullptr);
    Run(0.2f);
    EXPECT_EQ(ads.InterstitialCard(), nullptr);
    EXPECT_EQ(r.heard.back(), "complete Interstitial Completed");
    EXPECT_FALSE(engine.time().Held()) << "the game runs on without a tap";
    const double closed = engine.time().Elapsed();
    Run(1.0f);
    EXPECT_NEAR(engine.time().Elapsed() - closed, 0.5, 1e-4) << "at its own scale";
    EXPECT_TRUE(focus.empty()) << "the focus stays with the game: no pause menu to dismiss";
}

TEST_F(LocalAdNetworkTest, ATapAnywhereOnTheCardSkipsIt) {
    Ready();
    ads.Show("Interstitial", &r);
    Run(kFrame);
    // Press and release each get a frame of their own, so that the engine's step sees the finger
    // go down before it sees it lifted.
    input.InjectFingerDown(1, {30, 30});  // a corner, outside the card's panel
    Run(kFrame);
    input.InjectFingerUp(1, {30, 30});
    Run(kFrame);
    EXPECT_EQ(r.heard.back(), "complete Interstitial Skipped");
    EXPECT_EQ(ads.InterstitialCard(), nullptr);
    EXPECT_FALSE(engine.time().Held());
}

TEST_F(LocalAdNetworkTest, APauseTheGameMakesWhileTheCardIsUpOutlastsTheCard) {
    Ready();
    ads.Show("Interstitial", &r);
    // The hold is kept apart from the time scale, so closing the card lifts only the hold and the
    // game's own 0 stays in force.
    engine.time().SetTimeScale(0.0f);  // the window lost its focus under the ad: the game paused
    ads.Skip();
    const double gameTime = engine.time().Elapsed();
    Run(1.0f);
    EXPECT_EQ(engine.time().Elapsed(), gameTime) << "still paused until the player unpauses";
}

// Under the card the game is silent; once it closes the music goes on from the sample it was at, even
// when the game paused itself meanwhile (its pause leaves the sound playing, as without an ad).
TEST_F(LocalAdNetworkTest, TheCardHoldsTheSoundAndGivesItBackWhereItWas) {
    AudioMixer& mixer = engine.AddSystem<AudioMixer>(BALLSTREAM_SOURCE_DIR "/content", 1000);
    // The loop lasts 0.75 s on purpose. Music left running for the second under the card would
    // stand at (1 + 1000) - 750 = 251 and not at sample 1, so the check after Skip would catch it.
    std::vector<float> ramp(750);  // sample i is i / 750, so the output shows the read position
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 750.0f;
    mixer.AddClip("ramp", AudioClip::FromSamples(std::move(ramp), 1, 1000, "ramp"));
    // A constant 0.25 would be added to the ramp if the tap sound outlived the card, and the exact
    // comparison below would fail.
    mixer.AddClip("ones", AudioClip::FromSamples(std::vector<float>(50, 0.25f), 1, 1000, "ones"));
    auto* music = engine.CreateObject("Music")->AddComponent<AudioSource>();
    music->clip = {"ramp"};
    music->loop = true;
    Ready();
    // Play comes after Ready, whose 1.2 s of frames would otherwise have moved the music on from
    // sample 0.
    music->Play();
    float frame[2];
    mixer.Render(frame, 1);
    EXPECT_FLOAT_EQ(frame[0], 0.0f);

    ads.Show("Interstitial", &r);
    music->PlayOneShot({"ones"});  // a tap sound under the ad
    mixer.Render(frame, 1);
    EXPECT_FLOAT_EQ(frame[0], 0.0f) << "nothing sounds under the card";
    Run(1.0f);
    engine.time().SetTimeScale(0.0f);  // the window lost its focus under the ad: the game paused
    ads.Skip();
    EXPECT_FALSE(mixer.IsHeld());
    mixer.Render(frame, 1);
    EXPECT_FLOAT_EQ(frame[0], 1.0f / 750.0f) << "the music's next sample, not a second later, no tap sound";
    Run(0.5f);
    mixer.Render(frame, 1);
    // Half a second at 1000 samples a second leads from sample 2 to about 502, well above 400 and
    // still short of the loop's end at 750.
    EXPECT_GT(frame[0], 400.0f / 750.0f) << "and it plays on under the game's pause";
}

TEST_F(LocalAdNetworkTest, AListenerDestroyedBeforeItsAnswerIsNotCalled) {
    ads.Initialize("game-1", true, &r);
    Run(0.6f);
    GameObject* g = engine.CreateObject("Listener");
    auto* listener = g->AddComponent<ListeningComponent>();
    ads.Load("Interstitial", listener);
    // The object dies while the answer is still on its way. The load itself must finish all the
    // same, as the last check shows.
    engine.DestroyImmediate(g);
    Run(0.6f);  // would crash or write into freed memory if it were called
    EXPECT_TRUE(ads.IsLoaded("Interstitial"));
}

TEST_F(LocalAdNetworkTest, TheBannerSitsWhereItIsPlacedUntilHidden) {
    std::vector<std::string> banner;
    BannerLoadOptions load;
    load.loadCallback = [&] { banner.push_back("loaded"); };
    load.errorCallback = [&](const std::string&) { banner.push_back("error"); };
    BannerOptions show;
    show.showCallback = [&] { banner.push_back("shown"); };
    show.hideCallback = [&] { banner.push_back("hidden"); };
    ads.LoadBanner("Banner", load);
    Run(kFrame);
    EXPECT_EQ(banner, std::vector<std::string>{"error"}) << "not initialised";

    ads.Initialize("game-1", true, &r);
    Run(0.6f);
    // Neither callback runs for this call, which is why the final list holds just two "shown"
    // entries for three calls to ShowBanner.
    ads.ShowBanner("Banner", show);
    EXPECT_EQ(ads.Banner(), nullptr) << "nothing loaded, nothing shown";
    ads.LoadBanner("Banner", load);
    Run(0.6f);
    ads.ShowBanner("Banner", show);
    ASSERT_NE(ads.Banner(), nullptr);
    auto* strip = ads.Banner()->transform().Find("Strip")->gameObject().GetComponent<RectTransform>();
    Rect bounds = strip->ScreenRect();
    EXPECT_NEAR(bounds.Center().x, 270.0f, 0.5f) << "bottom centre";
    // Screen coordinates grow upwards: the bottom strip starts at y 0, and the top one further
    // down ends at 960.
    EXPECT_NEAR(bounds.y, 0.0f, 0.5f);
    EXPECT_GT(bounds.width, 100.0f);

    ads.SetBannerPosition(BannerPosition::TopCenter);
    ads.ShowBanner("Banner", show);
    // The strip is looked up again, so the check does not rely on the object from the first
    // showing still being there.
    bounds =
        ads.Banner()->transform().Find("Strip")->gameObject().GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(bounds.Max().y, 960.0f, 0.5f);
    ads.HideBanner();
    Run(kFrame);
    EXPECT_EQ(ads.Banner(), nullptr);
    EXPECT_EQ(banner, (std::vector<std::string>{"error", "loaded", "shown", "shown", "hidden"}));
}

}  // namespace
