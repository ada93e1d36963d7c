#pragma once
// The root of the framework. Lives on a scene object that survives scene loads; every framework module
// is a component on it or below it. When created it becomes the single instance (a second one destroys
// itself with its modules), resets the game-action bus, loads the "Settings" asset, applies the debug
// switch and the target frame rate, sets up every ISetup module below it and collects every ISave
// module; it saves them all when the application loses focus or quits.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Subscription.h"
#include "kit/core/InterfaceRef.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class ISave;
class ISetup;
class TarvelSettings;

class TarvelManager : public engine::Component {
public:
    static TarvelManager* Instance() { return s_instance; }
    /// Global switch for debug log lines (false until a manager is set up).
    static bool UseDebug() { return s_useDebug; }

    /// Copied into UseDebug at start-up.
    bool useDebug = true;
    /// Target frames per second given to the engine.
    int frameRate = 60;

    int ExecutionOrder() const override { return -1100; }
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFocusChanged(bool hasFocus) override;
    void OnQuit() override;

    /// The settings asset, loaded again on first use if it was missing; logs an error when absent.
    TarvelSettings* Settings();
    /// Save on every collected ISave module, commits the store, then broadcasts GameAction::Save.
    void SaveAllData();
    /// Opens the settings' privacy-policy address in the system browser.
    void OpenPrivacyPolicy();
    /// Logs "Reset IAP".
    void RestoreIAP();

    /// The modules found at start-up that still exist, in set-up order.
    std::vector<ISetup*> Setups() const;
    /// The savable modules found at start-up that still exist, in save order.
    std::vector<ISave*> Saves() const;

    static void Register(engine::TypeRegistry& registry);

private:
    void OnSceneLoaded();

    static inline TarvelManager* s_instance = nullptr;
    static inline bool s_useDebug = false;
    TarvelSettings* _settings = nullptr;
    // Modules may be destroyed without telling the manager: each is held so that a gone one is skipped.
    std::vector<InterfaceRef<ISetup>> _setups;
    std::vector<InterfaceRef<ISave>> _saves;
    engine::Subscription _sceneLoaded;
};

}  // namespace kit
