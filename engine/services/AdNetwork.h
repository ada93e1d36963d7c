#pragma once
// The ad network the game talks to: initialise with a game identifier, load and show full-screen
// interstitials, place, load and show a banner. Every result comes back later through the listener
// or callback passed with the request, on the main thread during a frame, as a network SDK reports
// them. LocalAdNetwork is the desktop implementation; a device build puts its SDK behind this.
#include <functional>
#include <string>

#include "engine/core/EngineSystem.h"

namespace engine {

/// Where the banner sits on the screen.
enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

enum class AdInitializationError { Unknown, InternalError, InvalidArgument };
enum class AdLoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class AdShowError {
    Unknown,
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    AlreadyShowing
};
/// How a shown interstitial ended: watched to the end, or closed early by the player.
enum class AdShowCompletionState { Completed, Skipped, Unknown };

/// Text for messages and logs ("NoFill").
const char* ToString(AdInitializationError e);
const char* ToString(AdLoadError e);
const char* ToString(AdShowError e);
const char* ToString(AdShowCompletionState s);

class IAdInitializationListener {
public:
    virtual ~IAdInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdInitializationError error, const std::string& message) = 0;
};

class IAdLoadListener {
public:
    virtual ~IAdLoadListener() = default;
    virtual void OnAdLoaded(const std::string& placement) = 0;
    virtual void OnAdFailedToLoad(const std::string& placement, AdLoadError error,
                                  const std::string& message) = 0;
};

class IAdShowListener {
public:
    virtual ~IAdShowListener() = default;
    virtual void OnAdShowFailure(const std::string& placement, AdShowError error,
                                 const std::string& message) = 0;
    virtual void OnAdShowStart(const std::string& placement) = 0;
    virtual void OnAdShowClick(const std::string& placement) = 0;
    virtual void OnAdShowComplete(const std::string& placement, AdShowCompletionState state) = 0;
};

/// Callbacks of a banner load.
struct BannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string& message)> errorCallback;
};

/// Callbacks of a shown banner.
struct BannerOptions {
    std::function<void()> clickCallback;
    std::function<void()> hideCallback;
    std::function<void()> showCallback;
};

class AdNetwork : public EngineSystem {
public:
    /// Starts initialisation; the listener hears OnInitializationComplete or OnInitializationFailed.
    virtual void Initialize(const std::string& gameId, bool testMode,
                            IAdInitializationListener* listener) = 0;
    /// True once initialisation has completed.
    virtual bool IsInitialized() const = 0;
    /// Fetches an interstitial for `placement`; the listener hears OnAdLoaded or OnAdFailedToLoad.
    virtual void Load(const std::string& placement, IAdLoadListener* listener) = 0;
    /// Shows the loaded interstitial of `placement` full-screen; the listener hears a failure, or the
    /// start, any clicks and the completion.
    virtual void Show(const std::string& placement, IAdShowListener* listener) = 0;
    /// Where the next shown banner sits.
    virtual void SetBannerPosition(BannerPosition position) = 0;
    /// Fetches a banner for `placement`.
    virtual void LoadBanner(const std::string& placement, BannerLoadOptions options) = 0;
    /// Shows the loaded banner of `placement` until HideBanner.
    virtual void ShowBanner(const std::string& placement, BannerOptions options) = 0;
    /// Takes the banner off the screen.
    virtual void HideBanner() = 0;
};

}  // namespace engine
