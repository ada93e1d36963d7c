#include "kit/core/TarvelManager.h"

#include "engine/content/AssetStore.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/save/SaveStore.h"
#include "kit/core/GameActionEvent.h"
#include "kit/core/ISave.h"
#include "kit/core/ISetup.h"
#include "kit/core/TarvelSettings.h"

namespace kit {

namespace {
// "Settings" from the build's resources; nullptr when the engine has no content or the asset is missing.
TarvelSettings* LoadSettings(engine::Engine& e) {
    engine::AssetStore* store = e.GetSystem<engine::AssetStore>();
    return store ? dynamic_cast<TarvelSettings*>(store->LoadResource("Settings")) : nullptr;
}
}  // namespace

void TarvelManager::OnCreate() {
    if (s_instance && s_instance != this) {
        // A manager survives from an earlier scene: this one goes with every module under it, before
        // any of them is created. What the new scene points at under this copy (the effects channel,
        // the loader's overlay) reaches the survivor's counterpart instead.
        for (const std::string& missing : engine().ForwardReferences(gameObject(), s_instance->gameObject()))
            engine::Log::Warning("'" + missing +
                                 "' of the scene's root manager has no counterpart under the "
                                 "surviving one ('" +
                                 s_instance->gameObject().Path() + "'): references to it read as gone");
        engine().DestroyImmediate(&gameObject());
        return;
    }
    s_instance = this;
    engine().DontDestroyOnLoad(&gameObject());

    GameActionEvent::Reset();
    _settings = LoadSettings(engine());
    s_useDebug = useDebug;
    engine().time().SetTargetFrameRate(frameRate);

    for (ISetup* s : gameObject().GetComponentsInChildren<ISetup>(true)) _setups.emplace_back(s);
    // A module's Setup may destroy another module (or itself): each is looked at again before its call.
    for (const InterfaceRef<ISetup>& s : _setups)
        if (ISetup* module = s.Get()) module->Setup(this);
    for (ISave* s : gameObject().GetComponentsInChildren<ISave>(true)) _saves.emplace_back(s);
}

std::vector<ISetup*> TarvelManager::Setups() const {
    std::vector<ISetup*> out;
    for (const InterfaceRef<ISetup>& s : _setups)
        if (ISetup* module = s.Get()) out.push_back(module);
    return out;
}

std::vector<ISave*> TarvelManager::Saves() const {
    std::vector<ISave*> out;
    for (const InterfaceRef<ISave>& s : _saves)
        if (ISave* module = s.Get()) out.push_back(module);
    return out;
}

void TarvelManager::OnEnable() {
    if (s_instance != this) return;
    if (auto* scenes = engine().GetSystem<engine::SceneManager>())
        _sceneLoaded = scenes->SceneLoaded.Subscribe(*this, [this](engine::Scene&) { OnSceneLoaded(); });
}

void TarvelManager::OnDisable() {
    _sceneLoaded.End();
}

void TarvelManager::OnDestroy() {
    // Only the current instance clears the statics; a duplicate being destroyed would otherwise
    // unset the survivor.
    if (s_instance != this) return;
    s_instance = nullptr;
    s_useDebug = false;
}

void TarvelManager::OnSceneLoaded() {
    GameActionEvent::Trigger(GameAction::SceneLoaded, true);
}

void TarvelManager::OnFocusChanged(bool hasFocus) {
    if (!hasFocus) SaveAllData();
}

void TarvelManager::OnQuit() {
    SaveAllData();
}

TarvelSettings* TarvelManager::Settings() {
    // A failed load is tried again, and logged again, on each call; a successful one is kept.
    if (!_settings) _settings = LoadSettings(engine());
    if (!_settings)
        engine::Log::Error(
            "Settings Not found in resources folder!, please insure you have the Tarvel settings in the "
            "resources "
            "folder");
    return _settings;
}

void TarvelManager::SaveAllData() {
    for (const InterfaceRef<ISave>& s : _saves)
        if (ISave* module = s.Get()) module->Save();
    // The modules' writes go to disk together, in one transaction.
    engine::SaveStore::Commit();
    // Broadcast after the commit, so listeners run once the modules' writes have been handed over.
    GameActionEvent::Trigger(GameAction::Save, true);
}

void TarvelManager::OpenPrivacyPolicy() {
    TarvelSettings* settings = Settings();
    if (!settings || settings->PrivacyPolicy().empty()) return;
    engine().platform().OpenURL(settings->PrivacyPolicy());
}

void TarvelManager::RestoreIAP() {
    engine::Log::Info("Reset IAP");
}

void TarvelManager::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<TarvelManager>("TarvelManager",
                                       "The framework's root: sets up its modules (wallets, scores, levels, "
                                       "saved values, sound) in order, saves them, and survives scene loads.")
        .BS_FIELD(useDebug, "Turn on the framework's debug log lines and checks for the whole run.")
        .BS_FIELD(frameRate, "Frame rate the game asks the engine for.", "frames/s")
        .BS_METHOD(SaveAllData)
        .BS_METHOD(OpenPrivacyPolicy)
        .BS_METHOD(RestoreIAP);
}

}  // namespace kit
