// The ad module against the local test network: the interval on game time, the banner and the
// interstitial requests that game actions and network answers lead to.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Platform.h"
#include "engine/input/TouchInput.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdsManager.h"
#include "kit/core/GameActionEvent.h"

namespace {

using kit::GameAction;

constexpr float kFrame = 1.0f / 60.0f;

// Answers only the iOS question; the rest is inherited from the engine's platform.
class IOSPlatform : public engine::Platform {
public:
    bool IsIOS() const override { return true; }
};

// Declaration order matters: the systems are added to `engine`, and the UI system takes the
// address of `input`, so both must exist before it.
class AdsManagerTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::TouchInput& input = engine.AddSystem<engine::TouchInput>();
    engine::UISystem& ui = engine.AddSystem<engine::UISystem>(&input);
    engine::LocalAdNetwork& network = engine.AddSystem<engine::LocalAdNetwork>();
    game::AdsManager* ads = nullptr;

    // GameActionEvent is static and outlives the fixture. Resetting it before and after keeps one
    // test's state from reaching the next.
    AdsManagerTest() { kit::GameActionEvent::Reset(); }
    ~AdsManagerTest() override { kit::GameActionEvent::Reset(); }

    // The module as the root manager sets it up; the network answers after its default delays.
    void SetUpAds(bool iOS = false) {
        // The platform is replaced before Setup, which already sends the initialise request with
        // the platform's game id.
        if (iOS) engine.SetPlatform(std::make_unique<IOSPlatform>());
        engine::GameObject* g = engine.CreateObject("Ads");
        ads = g->AddComponent<game::AdsManager>();
        ads->androidGameId = "android-id";
        ads->iOSGameId = "ios-id";
        ads->Setup(nullptr);
    }
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame. 1.2 s is 72 frames, but a quotient a hair
        // below 72 would otherwise be cut to 71.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) engine.Step(kFrame);
    }
    void Send(GameAction a) { kit::GameActionEvent::Trigger(a, false); }
    int Count(const std::string& request) const {
        const auto& r = network.Requests();
        return static_cast<int>(std::count(r.begin(), r.end(), request));
    }
    int Shows() const { return Count("show Interstitial_Android"); }
};

// Setup by itself sends only the initialise request; the loads and the banner follow from the
// network's answers while the engine steps, so the order of the list is part of the check.
TEST_F(AdsManagerTest, SetUpInitialisesThenLoadsTheBannerAndAnInterstitialAndShowsTheBanner) {
    SetUpAds();
    EXPECT_EQ(network.Requests(), std::vector<std::string>{"initialize android-id"});
    EXPECT_TRUE(network.TestMode());
    Run(1.2f);
    EXPECT_EQ(network.Requests(),
              (std::vector<std::string>{"initialize android-id", "load banner Banner_Android",
                                        "load Interstitial_Android", "show banner Banner_Android"}));
    EXPECT_NE(network.Banner(), nullptr);
    EXPECT_TRUE(network.IsLoaded("Interstitial_Android"));
}

TEST_F(AdsManagerTest, IOSUsesItsOwnIdentifiers) {
    SetUpAds(true);
    EXPECT_EQ(ads->GameId(), "ios-id");
    EXPECT_EQ(ads->InterstitialAdUnitId(), "Interstitial_iOS");
    EXPECT_EQ(ads->BannerAdUnitId(), "Banner_iOS");
}

TEST_F(AdsManagerTest, TheFirstInterstitialComesAfterSixtySecondsOfUnpausedPlay) {
    SetUpAds();
    Run(100.0f);
    EXPECT_EQ(Shows(), 0) << "nothing before the first game start";
    Send(GameAction::StartGame);
    // Thirty seconds count here and 29.9 after the pause, 59.9 in all, so the further 0.2 s
    // crosses the sixty-second mark.
    Run(30.0f);
    engine.time().SetTimeScale(0.0f);  // paused: the count stands still
    // If paused time counted, the timer would reach 75 s here and a show would be requested.
    Run(45.0f);
    EXPECT_EQ(Shows(), 0);
    engine.time().SetTimeScale(1.0f);
    Run(29.9f);
    EXPECT_EQ(Shows(), 0);
    Run(0.2f);
    EXPECT_EQ(Shows(), 1);
    EXPECT_LT(ads->AdTimer(), 0.2f) << "cleared by the request";
}

TEST_F(AdsManagerTest, ASecondStartRestartsTheCountAndAWinDoesNotStopIt) {
    SetUpAds();
    Send(GameAction::StartGame);
    Run(30.0f);
    Send(GameAction::StartGame);
    // Had the second start not restarted the count, it would stand at 89.9 s and a show would
    // already have been made.
    Run(59.9f);
    EXPECT_EQ(Shows(), 0);
    Run(0.2f);
    EXPECT_EQ(Shows(), 1);
    network.Skip();
    Run(1.0f);  // the next interstitial loads
    Send(GameAction::WinGame);
    Send(GameAction::Pause);
    Send(GameAction::Save);
    // With the second above this makes about 61 s since the first show: enough for one more
    // interval but not for two.
    Run(60.0f);
    EXPECT_EQ(Shows(), 2) << "the win screen keeps counting";
}

TEST_F(AdsManagerTest, ACompletedInterstitialRestartsTheCountAndLoadsTheNextAtOnce) {
    SetUpAds();
    Run(1.2f);
    Send(GameAction::StartGame);
    Run(60.1f);
    ASSERT_EQ(Shows(), 1);
    ASSERT_NE(network.InterstitialCard(), nullptr);
    // Taken just before the card completes, so that the extra load can only come from the
    // completion.
    const int loads = Count("load Interstitial_Android");
    Run(5.0f);  // the card completes after its five seconds of real time
    ASSERT_EQ(network.InterstitialCard(), nullptr);
    EXPECT_EQ(Count("load Interstitial_Android"), loads + 1) << "fetched in the completion callback";
    // Five seconds have passed since the show, yet the timer is near zero: completion clears it
    // again, and the next interval runs from the end of the card.
    EXPECT_LT(ads->AdTimer(), 0.1f);
    Run(59.8f);
    EXPECT_EQ(Shows(), 1);
    Run(0.2f);
    EXPECT_EQ(Shows(), 2);
}

TEST_F(AdsManagerTest, AFailedShowStillWaitsAFullInterval) {
    // With random failures off, the only show that can fail is the one whose ad has been used up.
    network.Settings().failureRate = 0.0f;
    SetUpAds();
    Run(1.2f);
    Send(GameAction::StartGame);
    // The loaded ad is used up by a show the module did not make, so the next show fails.
    network.Show("Interstitial_Android", nullptr);
    network.Skip();
    Run(60.1f);
    // The test's own show is the first of the two; the second is the module's, which opens no
    // card.
    ASSERT_EQ(Shows(), 2);
    EXPECT_EQ(network.InterstitialCard(), nullptr);
    // The failed show cleared the count as well. Without that the module would ask again at once
    // instead of after another sixty seconds.
    Run(59.8f);
    EXPECT_EQ(Shows(), 2);
    Run(0.2f);
    EXPECT_EQ(Shows(), 3);
}

TEST_F(AdsManagerTest, ASceneLoadBeforeInitialisationRequestsNothingAndOneAfterRequestsBoth) {
    SetUpAds();
    // Sent before any frame has run, so the network has not yet answered the initialise request.
    Send(GameAction::SceneLoaded);
    EXPECT_EQ(network.Requests(), std::vector<std::string>{"initialize android-id"});
    Run(1.2f);
    const size_t before = network.Requests().size();
    Send(GameAction::SceneLoaded);
    // Fatal, because the next two lines index the requests that were added.
    ASSERT_EQ(network.Requests().size(), before + 2);
    EXPECT_EQ(network.Requests()[before], "load Interstitial_Android");
    EXPECT_EQ(network.Requests()[before + 1], "load banner Banner_Android");
    Send(GameAction::ReloadGame);
    EXPECT_EQ(network.Requests().back(), "load Interstitial_Android");
    // The other actions ask for nothing.
    const size_t quiet = network.Requests().size();
    for (GameAction a : {GameAction::LoseGame, GameAction::WinGame, GameAction::Pause, GameAction::UnPause,
                         GameAction::Save, GameAction::EndGame})
        Send(a);
    EXPECT_EQ(network.Requests().size(), quiet);
}

TEST_F(AdsManagerTest, AFailedInitialisationIsNotRetried) {
    network.Settings().failureRate = 1.0f;
    SetUpAds();
    Run(5.0f);
    EXPECT_EQ(network.Requests(), std::vector<std::string>{"initialize android-id"});
    // A scene load asks for ads only once initialisation has succeeded, so after a failure it
    // leaves the request list as it was.
    Send(GameAction::SceneLoaded);
    EXPECT_EQ(network.Requests().size(), 1u);
}

}  // namespace
