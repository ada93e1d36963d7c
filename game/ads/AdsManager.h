#pragma once
// The ad module: keeps a banner on the screen and requests a full-screen interstitial after every
// `showAdEvery` seconds of game time from the first game start on (paused time does not count, each
// game start restarts the count). Driven only by game actions; a framework module under the root
// manager, so its count carries across scene loads. Ad-network failures are ignored: the next scene
// load, reload or interval asks again.
#include <string>

#include "engine/core/Component.h"
#include "engine/services/AdNetwork.h"
#include "kit/core/GameAction.h"
#include "kit/core/ISetup.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace game {

class AdsManager : public engine::Component,
                   public kit::ISetup,
                   public kit::IGameActionListener,
                   public engine::IAdInitializationListener,
                   public engine::IAdLoadListener,
                   public engine::IAdShowListener {
public:
    /// Game identifier issued by the ad network, used on every platform but iOS.
    std::string androidGameId;
    /// Game identifier used on iOS.
    std::string iOSGameId;
    /// Ask the network for test ads.
    bool testMode = true;
    /// Seconds of game time between interstitials.
    float showAdEvery = 60.0f;
    /// Interstitial placements.
    std::string androidAdUnitId = "Interstitial_Android";
    std::string iOsAdUnitId = "Interstitial_iOS";

    kit::TarvelManager* GetTarvelManager() const override { return _tarvelManager; }
    /// Joins the action bus and initialises the ad network.
    void Setup(kit::TarvelManager* manager) override;
    void OnGameAction(kit::GameAction action) override;
    /// Loads the banner, then an interstitial.
    void OnInitializationComplete() override;
    void OnInitializationFailed(engine::AdInitializationError error, const std::string& message) override;
    void OnAdLoaded(const std::string& placement) override;
    void OnAdFailedToLoad(const std::string& placement, engine::AdLoadError error,
                          const std::string& message) override;
    void OnAdShowFailure(const std::string& placement, engine::AdShowError error,
                         const std::string& message) override;
    void OnAdShowStart(const std::string& placement) override;
    void OnAdShowClick(const std::string& placement) override;
    /// Restarts the count and fetches the next interstitial at once.
    void OnAdShowComplete(const std::string& placement, engine::AdShowCompletionState state) override;

    void OnUpdate() override;
    void OnDestroy() override;

    /// Picks the identifiers of the platform and asks the network to initialise.
    void InitializeAds();
    /// Fetches an interstitial.
    void LoadAd();
    /// Shows the interstitial and restarts the count, whether or not one was ready.
    void ShowAd();
    /// Fetches the banner; it is shown once loaded.
    void LoadBanner();
    void ShowBannerAd();
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);
    void OnBannerClicked();
    void OnBannerShown();
    void OnBannerHidden();

    /// Seconds of game time counted toward the next interstitial.
    float AdTimer() const { return _adTimer; }
    bool IsGameOn() const { return _isGameOn; }
    const std::string& GameId() const { return _gameId; }
    const std::string& InterstitialAdUnitId() const { return _interstitialAdUnitId; }
    const std::string& BannerAdUnitId() const { return _adUnitId; }

    static void Register(engine::TypeRegistry& registry);

private:
    engine::AdNetwork* Network() const;

    engine::BannerPosition _bannerPosition = engine::BannerPosition::BottomCenter;
    std::string _androidAdUnitId = "Banner_Android";
    std::string _iOSAdUnitId = "Banner_iOS";
    bool _isGameOn = false;
    float _adTimer = 0.0f;
    std::string _gameId;
    std::string _interstitialAdUnitId;
    std::string _adUnitId;
    kit::TarvelManager* _tarvelManager = nullptr;
};

}  // namespace game
