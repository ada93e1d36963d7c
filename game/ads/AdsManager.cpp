/*
 * Drives a banner and timed interstitials through the engine's ad network. Setup must come first:
 * it joins the game action bus and starts initialisation, whose completion callback loads the
 * banner and the first interstitial. After a StartGame action, OnUpdate counts frame time and
 * calls ShowAd once the interval is reached; a completed ad restarts the count and loads the next
 * one. Without an ad network the requests are skipped.
 */
#include "game/ads/AdsManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Platform.h"
#include "kit/core/GameActionEvent.h"

namespace game {

// Looked up on each use rather than cached; the result can be null, so callers must test it.
engine::AdNetwork* AdsManager::Network() const {
    return engine().GetSystem<engine::AdNetwork>();
}

void AdsManager::Setup(kit::TarvelManager* manager) {
    _tarvelManager = manager;
    kit::GameActionEvent::AddListener(this);
    InitializeAds();
}

// Pairs with the AddListener in Setup; without it the bus could still call a destroyed component.
void AdsManager::OnDestroy() {
    kit::GameActionEvent::RemoveListener(this);
}

void AdsManager::InitializeAds() {
    const bool iOS = engine().platform().IsIOS();
    _gameId = iOS ? iOSGameId : androidGameId;
    // Passing this as the listener brings the result back through OnInitializationComplete or
    // OnInitializationFailed.
    if (engine::AdNetwork* network = Network()) network->Initialize(_gameId, testMode, this);
    _interstitialAdUnitId = iOS ? iOsAdUnitId : androidAdUnitId;
    _adUnitId = iOS ? _iOSAdUnitId : _androidAdUnitId;
    if (engine::AdNetwork* network = Network()) network->SetBannerPosition(_bannerPosition);
}

void AdsManager::OnInitializationComplete() {
    LoadBanner();
    LoadAd();
}

void AdsManager::OnInitializationFailed(engine::AdInitializationError, const std::string&) {}

void AdsManager::LoadAd() {
    if (engine::AdNetwork* network = Network()) network->Load(_interstitialAdUnitId, this);
}

void AdsManager::ShowAd() {
    if (engine::AdNetwork* network = Network()) network->Show(_interstitialAdUnitId, this);
    // Cleared whether or not an ad was ready: a failed show waits a full interval.
    _adTimer = 0.0f;
}

void AdsManager::LoadBanner() {
    engine::AdNetwork* network = Network();
    if (!network) return;
    // The callbacks hold a Ref and test it before use, because this component may be destroyed
    // before the network answers.
    engine::Ref<AdsManager> self(this);
    engine::BannerLoadOptions options;
    options.loadCallback = [self] {
        if (self) self->OnBannerLoaded();
    };
    options.errorCallback = [self](const std::string& message) {
        if (self) self->OnBannerError(message);
    };
    network->LoadBanner(_adUnitId, std::move(options));
}

void AdsManager::OnBannerLoaded() {
    ShowBannerAd();
}

void AdsManager::ShowBannerAd() {
    engine::AdNetwork* network = Network();
    if (!network) return;
    engine::Ref<AdsManager> self(this);
    engine::BannerOptions options;
    options.clickCallback = [self] {
        if (self) self->OnBannerClicked();
    };
    options.hideCallback = [self] {
        if (self) self->OnBannerHidden();
    };
    options.showCallback = [self] {
        if (self) self->OnBannerShown();
    };
    network->ShowBanner(_adUnitId, std::move(options));
}

void AdsManager::OnBannerError(const std::string&) {}
void AdsManager::OnBannerClicked() {}
void AdsManager::OnBannerShown() {}
void AdsManager::OnBannerHidden() {}

void AdsManager::OnUpdate() {
    if (!_isGameOn) return;
    // Game time: the count stands still while the game is paused.
    _adTimer += engine().time().DeltaTime();
    // With showAdEvery at 60 and the count at 59.99, a frame of 0.02 s gives 60.01 and shows the
    // ad. ShowAd sets the count to 0, which keeps the next frame from asking again; the extra 0.01
    // s is dropped.
    if (_adTimer >= showAdEvery) ShowAd();
}

void AdsManager::OnGameAction(kit::GameAction action) {
    switch (action) {
        case kit::GameAction::StartGame:
            // Time left over from an earlier game is dropped, so 50 s already counted do not
            // shorten the wait in the new one.
            _adTimer = 0.0f;
            _isGameOn = true;
            break;
        case kit::GameAction::ReloadGame:
            LoadAd();
            break;
        case kit::GameAction::SceneLoaded:
            // A scene can load before the network is initialised; nothing is requested then, and
            // OnInitializationComplete makes both loads later.
            if (engine::AdNetwork* network = Network(); network && network->IsInitialized()) {
                LoadAd();
                LoadBanner();
            }
            break;
        default:
            break;
    }
}

void AdsManager::OnAdLoaded(const std::string&) {}
void AdsManager::OnAdFailedToLoad(const std::string&, engine::AdLoadError, const std::string&) {}
void AdsManager::OnAdShowFailure(const std::string&, engine::AdShowError, const std::string&) {}
void AdsManager::OnAdShowStart(const std::string&) {}
void AdsManager::OnAdShowClick(const std::string&) {}

void AdsManager::OnAdShowComplete(const std::string&, engine::AdShowCompletionState) {
    // ShowAd already cleared the count, but OnUpdate may have added game time while the ad was up;
    // that time is dropped here.
    _adTimer = 0.0f;
    LoadAd();
}

// The banner placements and position are not registered as fields, so they keep the values set in
// the class.
void AdsManager::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<AdsManager>(
         "AdsManager", "Shows an interstitial ad at a fixed interval of play and keeps a banner on screen.")
        .BS_FIELD(androidGameId, "Game identifier the ad network issued, used on every platform but iOS.")
        .BS_FIELD(iOSGameId, "Game identifier used on iOS.")
        .BS_FIELD(testMode, "Ask the network for test ads.")
        .BS_FIELD(showAdEvery, "Game time between two interstitials.", "s")
        .BS_FIELD(androidAdUnitId, "Interstitial placement used on every platform but iOS.")
        .BS_FIELD(iOsAdUnitId, "Interstitial placement used on iOS.");
}

}  // namespace game
