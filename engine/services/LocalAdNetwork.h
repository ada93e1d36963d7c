#pragma once
// An ad network that runs on the desktop without a server: it answers initialise, load and show
// through the same listener calls a real network makes, after a configurable delay of real time and
// with a configurable failure rate, so a game's ad logic can be played and tested on its own machine.
//
// An interstitial is a full-screen "Test Ad" card drawn over everything. Like a real one it holds the
// game still while it is up: game time stands (the engine's time is held, the game's time scale is
// left alone), the sound is held where it was (the mixer's hold) and every pointer lands on the card. It
// closes by itself after `interstitialSeconds` of real time (completed) or when tapped (skipped), and the
// game runs on with no tap on a pause menu. The banner is a strip placed where SetBannerPosition says, kept
// across scene loads until hidden.
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/services/AdNetwork.h"

namespace engine {

class GameObject;
class Text;

struct LocalAdNetworkSettings {
    /// Real seconds before initialisation answers.
    float initializeDelay = 0.5f;
    /// Real seconds before a load (interstitial or banner) answers.
    float loadDelay = 0.5f;
    /// Chance (0..1) that an initialisation or a load fails.
    float failureRate = 0.0f;
    /// Real seconds an interstitial stays up unless tapped.
    float interstitialSeconds = 5.0f;
    /// Seed of the failure draws, so runs repeat.
    uint64_t seed = 0x5eed;
};

class LocalAdNetwork final : public AdNetwork {
public:
    explicit LocalAdNetwork(LocalAdNetworkSettings settings = {});
    ~LocalAdNetwork() override;

    void Initialize(const std::string& gameId, bool testMode, IAdInitializationListener* listener) override;
    bool IsInitialized() const override { return _initialized; }
    void Load(const std::string& placement, IAdLoadListener* listener) override;
    void Show(const std::string& placement, IAdShowListener* listener) override;
    void SetBannerPosition(BannerPosition position) override { _bannerPosition = position; }
    void LoadBanner(const std::string& placement, BannerLoadOptions options) override;
    void ShowBanner(const std::string& placement, BannerOptions options) override;
    void HideBanner() override;

    void OnUpdate() override;

    const LocalAdNetworkSettings& Settings() const { return _settings; }
    LocalAdNetworkSettings& Settings() { return _settings; }
    /// The game identifier and test flag of the last Initialize.
    const std::string& GameId() const { return _gameId; }
    bool TestMode() const { return _testMode; }
    /// True while an interstitial card is on the screen.
    bool IsShowing() const;
    /// The card on the screen, or nullptr; tapping anywhere on it closes it.
    GameObject* InterstitialCard() const;
    /// The banner strip on the screen, or nullptr.
    GameObject* Banner() const;
    /// Closes the card as a tap does (skipped).
    void Skip();
    /// True when an interstitial of `placement` is loaded and not yet shown.
    bool IsLoaded(const std::string& placement) const { return _loaded.count(placement) != 0; }
    /// Requests answered so far, oldest first ("initialize", "load Interstitial_Android", ...).
    const std::vector<std::string>& Requests() const { return _requests; }

private:
    // A listener that is also a scene object is called only while it lives.
    struct Guard {
        ObjectId id;
        bool tracked = false;
        bool Alive() const { return !tracked || Object::IsAlive(id); }
    };
    template <class L>
    static Guard GuardOf(L* listener) {
        if (auto* o = dynamic_cast<const Object*>(listener)) return {o->Id(), true};
        return {};
    }
    struct Pending {
        double dueAt;  // unscaled seconds
        std::function<void()> fire;
    };

    void After(float seconds, std::function<void()> fire);
    bool Fails();
    double Now() const;
    void OpenCard(const std::string& placement);
    void CloseCard(AdShowCompletionState state);
    void UpdateCountdown();
    GameObject* MakeBanner(const std::string& placement);

    LocalAdNetworkSettings _settings;
    std::mt19937_64 _random;
    std::vector<Pending> _pending;
    std::vector<Pending> _firing;
    std::vector<std::string> _requests;

    std::string _gameId;
    bool _testMode = false;
    bool _initializing = false;
    bool _initialized = false;
    std::set<std::string> _loaded;

    // The interstitial on the screen.
    Ref<GameObject> _card;
    Text* _countdown = nullptr;
    std::string _cardPlacement;
    IAdShowListener* _showListener = nullptr;
    Guard _showGuard;
    double _closeAt = 0.0;
    int _shownSeconds = -1;

    BannerPosition _bannerPosition = BannerPosition::BottomCenter;
    std::set<std::string> _bannersLoaded;
    Ref<GameObject> _banner;
    BannerOptions _bannerOptions;
};

}  // namespace engine
