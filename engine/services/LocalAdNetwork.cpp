/*
 * Simulates an ad network inside the engine: requests are answered after set delays, some with
 * drawn failures, and ads are built from ordinary UI objects. Initialisation has to complete
 * before a load can succeed, and a load before a show. Load answers, initialisation results and
 * show failures wait in a pending list that OnUpdate empties once they fall due. An interstitial
 * holds game time and sound from OpenCard until CloseCard, which a tap or the closing time
 * triggers. Banners take a simpler path beside it, with their own loaded marks and callbacks and
 * no hold on the game.
 */
#include "engine/services/LocalAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Above every canvas of the game, the scene transition included, as a native ad view is.
constexpr int kCardSortingOrder = 2000;
// Below the interstitial's order, so a full-screen ad covers a banner that is already up.
constexpr int kBannerSortingOrder = 1900;
// A standard banner, 320 x 50 points at twice the density of the authored layout.
const Vector2 kBannerSize{640.0f, 100.0f};

// The alpha of 0.85 leaves the halted game faintly visible behind the card.
const Color kCardBackdrop{0.05f, 0.06f, 0.10f, 0.85f};
const Color kCardPanel{0.98f, 0.97f, 0.93f, 1.0f};
const Color kCardAccent{0.99f, 0.62f, 0.14f, 1.0f};
const Color kCardInk{0.12f, 0.13f, 0.18f, 1.0f};
const Color kBannerFill{0.97f, 0.96f, 0.92f, 1.0f};

// Equal anchors pin the object to one point and `size` is its own size. Anchors of {0,0} and {1,1}
// stretch it with the parent, and `size` is then added to the parent's, so {0,0} fills it exactly.
RectTransform* Place(GameObject* g, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size) {
    auto* r = g->AddComponent<RectTransform>();
    r->anchorMin = anchorMin;
    r->anchorMax = anchorMax;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return r;
}

// Centred on the parent, with a box 1.6 times the font size high: size 40 gives 820 x 64. `out`
// hands back the Text for a label whose words change later, as the countdown's do.
GameObject* Label(Engine& e, GameObject* parent, const std::string& name, const std::string& text, float size,
                  Vector2 position, const Color& color, Text** out = nullptr) {
    GameObject* g = e.CreateObject(name, &parent->transform());
    Place(g, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {820.0f, size * 1.6f});
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    if (out) *out = t;
    return g;
}

// The anchor point of a banner position and the pivot that keeps the strip on the screen.
Vector2 AnchorOf(BannerPosition p) {
    switch (p) {
        case BannerPosition::TopLeft:
            return {0.0f, 1.0f};
        case BannerPosition::TopCenter:
            return {0.5f, 1.0f};
        case BannerPosition::TopRight:
            return {1.0f, 1.0f};
        case BannerPosition::BottomLeft:
            return {0.0f, 0.0f};
        case BannerPosition::BottomCenter:
            return {0.5f, 0.0f};
        case BannerPosition::BottomRight:
            return {1.0f, 0.0f};
        case BannerPosition::Center:
            return {0.5f, 0.5f};
    }
    // Reached only by a value outside the enumeration, which is treated as BottomCenter.
    return {0.5f, 0.0f};
}

}  // namespace

const char* ToString(AdInitializationError e) {
    switch (e) {
        case AdInitializationError::Unknown:
            return "Unknown";
        case AdInitializationError::InternalError:
            return "InternalError";
        case AdInitializationError::InvalidArgument:
            return "InvalidArgument";
    }
    // A value cast from outside the enumeration gives an empty text rather than null, so the
    // result can be appended to a string in every case. The overloads below do the same.
    return "";
}

const char* ToString(AdLoadError e) {
    switch (e) {
        case AdLoadError::Unknown:
            return "Unknown";
        case AdLoadError::InitializeFailed:
            return "InitializeFailed";
        case AdLoadError::InternalError:
            return "InternalError";
        case AdLoadError::InvalidArgument:
            return "InvalidArgument";
        case AdLoadError::NoFill:
            return "NoFill";
        case AdLoadError::Timeout:
            return "Timeout";
    }
    return "";
}

const char* ToString(AdShowError e) {
    switch (e) {
        case AdShowError::Unknown:
            return "Unknown";
        case AdShowError::NotInitialized:
            return "NotInitialized";
        case AdShowError::NotReady:
            return "NotReady";
        case AdShowError::VideoPlayerError:
            return "VideoPlayerError";
        case AdShowError::InvalidArgument:
            return "InvalidArgument";
        case AdShowError::AlreadyShowing:
            return "AlreadyShowing";
    }
    return "";
}

const char* ToString(AdShowCompletionState s) {
    switch (s) {
        case AdShowCompletionState::Completed:
            return "Completed";
        case AdShowCompletionState::Skipped:
            return "Skipped";
        case AdShowCompletionState::Unknown:
            return "Unknown";
    }
    return "";
}

// The generator is seeded from the settings, so the same seed and the same sequence of requests
// give the same failures again.
LocalAdNetwork::LocalAdNetwork(LocalAdNetworkSettings settings)
    : _settings(settings), _random(settings.seed) {}

LocalAdNetwork::~LocalAdNetwork() = default;

// Unscaled time, so a time scale set by the game neither stretches the delays nor the life of the
// card. Without an engine it reads 0.
double LocalAdNetwork::Now() const {
    return _engine ? _engine->time().UnscaledElapsed() : 0.0;
}

// A negative delay counts as zero. Even then nothing fires inside the call: the answer waits for
// OnUpdate, so a caller can finish its own setup before it hears back.
void LocalAdNetwork::After(float seconds, std::function<void()> fire) {
    _pending.push_back({Now() + std::max(0.0f, seconds), std::move(fire)});
}

// At a rate of 0.25 a draw of 0.10 fails and one of 0.60 passes. A rate of zero or less returns
// before drawing and leaves the generator's sequence untouched.
bool LocalAdNetwork::Fails() {
    if (_settings.failureRate <= 0.0f) return false;
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(_random) < _settings.failureRate;
}

void LocalAdNetwork::Initialize(const std::string& gameId, bool testMode,
                                IAdInitializationListener* listener) {
    _requests.push_back("initialize " + gameId);
    _gameId = gameId;
    _testMode = testMode;
    Guard guard = GuardOf(listener);
    if (_initialized) {
        // A second call changes nothing; the listener still hears that the network is ready.
        After(0.0f, [listener, guard] {
            if (listener && guard.Alive()) listener->OnInitializationComplete();
        });
        return;
    }
    if (_initializing) return;
    _initializing = true;
    // The outcome is settled when the request is made, not when it is answered, so draws follow
    // the order of requests whatever their delays. An empty identifier fails without using up a
    // draw.
    const bool fail = gameId.empty() || Fails();
    After(_settings.initializeDelay, [this, listener, guard, fail, empty = gameId.empty()] {
        _initializing = false;
        // The state changes before the listener is called, so a listener that calls Load from
        // OnInitializationComplete finds the network ready. It also changes when the listener is
        // gone. After a failure both flags are false and Initialize can be tried again.
        if (!fail) _initialized = true;
        if (!listener || !guard.Alive()) return;
        if (!fail)
            listener->OnInitializationComplete();
        else if (empty)
            listener->OnInitializationFailed(AdInitializationError::InvalidArgument,
                                             "the game identifier is empty");
        else
            listener->OnInitializationFailed(AdInitializationError::InternalError,
                                             "test network: simulated failure");
    });
}

void LocalAdNetwork::Load(const std::string& placement, IAdLoadListener* listener) {
    _requests.push_back("load " + placement);
    Guard guard = GuardOf(listener);
    if (!_initialized) {
        After(0.0f, [listener, guard, placement] {
            if (listener && guard.Alive())
                listener->OnAdFailedToLoad(placement, AdLoadError::InitializeFailed,
                                           "the network is not initialised");
        });
        return;
    }
    const bool fail = placement.empty() || Fails();
    After(_settings.loadDelay, [this, listener, guard, placement, fail] {
        // Marked before the listener hears of it, so Show can be called straight from OnAdLoaded.
        if (!fail) _loaded.insert(placement);
        if (!listener || !guard.Alive()) return;
        if (fail)
            listener->OnAdFailedToLoad(
                placement, placement.empty() ? AdLoadError::InvalidArgument : AdLoadError::NoFill,
                placement.empty() ? "the placement is empty" : "test network: no fill");
        else
            listener->OnAdLoaded(placement);
    });
}

void LocalAdNetwork::Show(const std::string& placement, IAdShowListener* listener) {
    _requests.push_back("show " + placement);
    Guard guard = GuardOf(listener);
    // The checks run from the general to the particular and the first that applies names the
    // error: a show during another ad reports AlreadyShowing even if its own placement was never
    // loaded.
    AdShowError error = AdShowError::Unknown;
    std::string message;
    if (!_initialized) {
        error = AdShowError::NotInitialized;
        message = "the network is not initialised";
    } else if (IsShowing()) {
        error = AdShowError::AlreadyShowing;
        message = "an ad is already on the screen";
    } else if (!IsLoaded(placement)) {
        error = AdShowError::NotReady;
        message = "no ad is loaded for " + placement;
    } else {
        // A loaded interstitial is good for one showing; the placement needs another Load before
        // the next.
        _loaded.erase(placement);
        _showListener = listener;
        _showGuard = guard;
        OpenCard(placement);
        // The start is reported inside this call, once the card is up and the game is held, while
        // the failures below wait for an update.
        if (listener && guard.Alive()) listener->OnAdShowStart(placement);
        return;
    }
    After(0.0f, [listener, guard, placement, error, message] {
        if (listener && guard.Alive()) listener->OnAdShowFailure(placement, error, message);
    });
}

// Judged by the scene object itself rather than by a flag, so a card destroyed from elsewhere
// counts as gone. OnUpdate relies on this to notice it.
bool LocalAdNetwork::IsShowing() const {
    return _card.Get() != nullptr;
}

GameObject* LocalAdNetwork::InterstitialCard() const {
    return _card.Get();
}

GameObject* LocalAdNetwork::Banner() const {
    return _banner.Get();
}

void LocalAdNetwork::OpenCard(const std::string& placement) {
    Engine& e = *_engine;
    GameObject* root = e.CreateObject("Test Interstitial");
    // Keeps the card, and with it the countdown and the way to close it, across a scene change.
    e.DontDestroyOnLoad(root);
    root->AddComponent<Canvas>()->sortingOrder = kCardSortingOrder;
    root->AddComponent<RectTransform>();

    // The backdrop takes every pointer: a tap anywhere closes the ad, nothing reaches the game.
    GameObject* backdrop = e.CreateObject("Backdrop", &root->transform());
    Place(backdrop, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    backdrop->AddComponent<Image>()->color = kCardBackdrop;
    backdrop->AddComponent<Button>()->OnClick.Add([this] { Skip(); });

    GameObject* panel = e.CreateObject("Card", &backdrop->transform());
    Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {880, 1180});
    auto* panelImage = panel->AddComponent<Image>();
    panelImage->color = kCardPanel;
    panelImage->cornerRadius = 48.0f;
    // Taps on the panel pass through to the backdrop's button, so the card closes wherever it is
    // touched. The badge and the art do the same.
    panelImage->raycastTarget = false;

    GameObject* badge = e.CreateObject("Badge", &panel->transform());
    Place(badge, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 470}, {300, 90});
    auto* badgeImage = badge->AddComponent<Image>();
    badgeImage->color = kCardAccent;
    // Half the badge's height of 90, which makes its ends fully round.
    badgeImage->cornerRadius = 45.0f;
    badgeImage->raycastTarget = false;
    Label(e, badge, "Label", "TEST AD", 44.0f, {0, 0}, Color::White());

    GameObject* art = e.CreateObject("Art", &panel->transform());
    Place(art, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 130}, {620, 420});
    auto* artImage = art->AddComponent<Image>();
    artImage->color = Color{0.36f, 0.55f, 0.95f, 1.0f};
    artImage->cornerRadius = 36.0f;
    artImage->raycastTarget = false;
    Label(e, art, "Label", "Your ad here", 64.0f, {0, 0}, Color::White());

    Label(e, panel, "Title", "Interstitial", 72.0f, {0, -180}, kCardInk);
    Label(e, panel, "Placement", placement + (_testMode ? "  (test mode)" : ""), 40.0f, {0, -270},
          Color{0.40f, 0.42f, 0.50f, 1.0f});
    Label(e, panel, "Countdown", "", 40.0f, {0, -460}, kCardInk, &_countdown);

    _card = Ref<GameObject>(root);
    _cardPlacement = placement;
    _closeAt = Now() + _settings.interstitialSeconds;
    // No real countdown value is negative, so the first UpdateCountdown always writes the label.
    _shownSeconds = -1;
    UpdateCountdown();
    // The game stands still under the ad. Taking its focus instead would open the game's pause menu,
    // which waits for a tap, and a player who never touches the screen would stay stuck after the ad.
    // Holding time rather than setting the scale leaves a pause the game makes meanwhile in place.
    e.time().SetHeld(true);
    // It takes the screen from the fingers on it too: a drag under way must not go on moving the game
    // beneath the card (nor tap it when lifted).
    if (TouchInput* input = e.GetSystem<TouchInput>()) input->CancelFingers();
    // Its sound stops with it, and goes on from where it was once the card closes.
    if (AudioMixer* mixer = e.GetSystem<AudioMixer>()) mixer->SetHeld(true);
}

void LocalAdNetwork::UpdateCountdown() {
    // _countdown is a plain pointer into the card, so it may be used only while the card still
    // exists.
    if (!_countdown || !_card) return;
    // Rounded up, so 4.2 seconds left reads 5 and the label shows 0 only once the time has run
    // out.
    const int left = std::max(0, static_cast<int>(std::ceil(_closeAt - Now())));
    if (left == _shownSeconds) return;  // the label changes once a second, not every frame
    _shownSeconds = left;
    _countdown->text = "Closes in " + std::to_string(left) + " s  -  tap to close";
}

// The test makes a tap that arrives after the card has closed harmless: no second completion is
// reported.
void LocalAdNetwork::Skip() {
    if (IsShowing()) CloseCard(AdShowCompletionState::Skipped);
}

void LocalAdNetwork::CloseCard(AdShowCompletionState state) {
    Engine& e = *_engine;
    if (GameObject* card = _card.Get()) e.Destroy(card);
    _card.Reset();
    _countdown = nullptr;
    // Time and sound are released before the listener is called. If the listener shows another ad
    // from its completion, the holds set by the new card therefore stay in force.
    e.time().SetHeld(false);
    if (AudioMixer* mixer = e.GetSystem<AudioMixer>()) mixer->SetHeld(false);
    // Cleared before the call, so each show is completed once and a listener stored by a new Show
    // inside the callback is not wiped afterwards.
    IAdShowListener* listener = std::exchange(_showListener, nullptr);
    if (listener && _showGuard.Alive()) listener->OnAdShowComplete(_cardPlacement, state);
}

void LocalAdNetwork::LoadBanner(const std::string& placement, BannerLoadOptions options) {
    _requests.push_back("load banner " + placement);
    if (!_initialized) {
        After(0.0f, [options] {
            if (options.errorCallback) options.errorCallback("the network is not initialised");
        });
        return;
    }
    const bool fail = placement.empty() || Fails();
    After(_settings.loadDelay, [this, placement, options, fail] {
        if (fail) {
            if (options.errorCallback) options.errorCallback("test network: no banner to fill " + placement);
            return;
        }
        // ShowBanner does not use up this mark, unlike an interstitial's: a banner can be hidden
        // and shown again without another load.
        _bannersLoaded.insert(placement);
        if (options.loadCallback) options.loadCallback();
    });
}

GameObject* LocalAdNetwork::MakeBanner(const std::string& placement) {
    Engine& e = *_engine;
    GameObject* root = e.CreateObject("Test Banner");
    e.DontDestroyOnLoad(root);
    root->AddComponent<Canvas>()->sortingOrder = kBannerSortingOrder;
    root->AddComponent<RectTransform>();
    GameObject* strip = e.CreateObject("Strip", &root->transform());
    // Read while the strip is built, so the position has to be set before ShowBanner. One point
    // serves as anchor and pivot: TopRight gives {1, 1}, which puts the strip's top right corner
    // on the screen's.
    const Vector2 anchor = AnchorOf(_bannerPosition);
    auto* rect = Place(strip, anchor, anchor, {0, 0}, kBannerSize);
    rect->pivot = anchor;
    auto* image = strip->AddComponent<Image>();
    image->color = kBannerFill;
    image->cornerRadius = 10.0f;
    strip->AddComponent<Button>()->OnClick.Add([this] {
        if (_bannerOptions.clickCallback) _bannerOptions.clickCallback();
    });
    GameObject* badge = e.CreateObject("Badge", &strip->transform());
    Place(badge, {0, 0.5f}, {0, 0.5f}, {60, 0}, {84, 56});
    auto* badgeImage = badge->AddComponent<Image>();
    badgeImage->color = kCardAccent;
    badgeImage->cornerRadius = 12.0f;
    badgeImage->raycastTarget = false;
    GameObject* tag = e.CreateObject("Label", &badge->transform());
    Place(tag, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* tagText = tag->AddComponent<Text>();
    tagText->text = "AD";
    tagText->fontSize = 32.0f;
    tagText->color = Color::White();
    GameObject* label = e.CreateObject("Label", &strip->transform());
    // Leaves room for the badge. On the 640 wide strip the label is 640 - 120 = 520 wide and, with
    // centred pivots, runs from 110 to 630, while the badge ends at 102.
    Place(label, {0, 0}, {1, 1}, {50, 0}, {-120, 0});
    auto* text = label->AddComponent<Text>();
    text->text = "Test banner  " + placement;
    text->fontSize = 32.0f;
    text->color = kCardInk;
    return root;
}

void LocalAdNetwork::ShowBanner(const std::string& placement, BannerOptions options) {
    _requests.push_back("show banner " + placement);
    if (!_bannersLoaded.count(placement)) return;  // nothing loaded: nothing shown, as a network does
    _bannerOptions = std::move(options);
    // A strip already up is replaced, so there is one banner at a time. hideCallback is not called
    // for it; that belongs to HideBanner.
    if (GameObject* old = _banner.Get()) _engine->Destroy(old);
    _banner = Ref<GameObject>(MakeBanner(placement));
    if (_bannerOptions.showCallback) _bannerOptions.showCallback();
}

void LocalAdNetwork::HideBanner() {
    GameObject* banner = _banner.Get();
    // Hiding with no banner up does nothing, so repeated calls report one hide.
    if (!banner) return;
    _engine->Destroy(banner);
    _banner.Reset();
    if (_bannerOptions.hideCallback) _bannerOptions.hideCallback();
}

void LocalAdNetwork::OnUpdate() {
    const double now = Now();
    // Due answers go out in the order they were asked for; an answer may ask for more, which wait.
    _firing.clear();
    // Due answers are moved out before any is called, because a callback may add to _pending and
    // that could invalidate this iterator.
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->dueAt <= now) {
            _firing.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    // A request made from one of these callbacks lands in _pending, not in the list being walked,
    // so even a zero delay waits for the next update.
    for (Pending& p : _firing) p.fire();
    _firing.clear();

    if (IsShowing()) {
        if (now >= _closeAt)
            CloseCard(AdShowCompletionState::Completed);
        else
            UpdateCountdown();
    } else if (_showListener) {
        // The card went away without closing (its scene object destroyed by someone else).
        CloseCard(AdShowCompletionState::Unknown);
    }
}

}  // namespace engine
