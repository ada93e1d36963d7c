/*
 * Keeps a switch and a saved on/off value in step in both directions. SetValue carries a flip from
 * the switch into the saved value, while OnSavedValueChanged brings a change of the saved value
 * back to the switch, as long as the component is enabled.
 */
#include "kit/modules/savevalue/SaveValueSwitcher.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "kit/core/TarvelManager.h"
#include "kit/modules/savevalue/SaveValues.h"

namespace kit {

namespace {
// "settings/Music" -> "Music": the asset's own name, as the log shows it.
std::string AssetName(const SaveValueBool& value) {
    const std::string& id = value.AssetId();
    size_t slash = id.rfind('/');
    return slash == std::string::npos ? id : id.substr(slash + 1);
}
}  // namespace

void SaveValueSwitcher::OnEnable() {
    if (saveValueBool)
        _subscription =
            saveValueBool->OnValueChanged.Subscribe(this, &SaveValueSwitcher::OnSavedValueChanged);
    else
        engine::Log::Warning("SaveValueSwitcher on " + gameObject().Path() + " has no saveValueBool");
    Switcher::OnEnable();
}

void SaveValueSwitcher::OnDisable() {
    _subscription.End();
}

void SaveValueSwitcher::Setup(bool) {
    // The argument is ignored because the saved value decides. Forcing redraws the switch even
    // when it already agrees, and keeps this first display out of the flip log.
    if (saveValueBool) SetValue(saveValueBool->CurrentValue(), true);
}

bool SaveValueSwitcher::SetValue(bool newValue, bool force) {
    if (!force && newValue == IsOn()) return false;
    // Without a saved value the switch still flips and redraws, but nothing is stored.
    if (saveValueBool) saveValueBool->SetValue(newValue);
    SetIsOn(newValue);
    UpdateUI(force);
    if (!force && TarvelManager::UseDebug() && saveValueBool)
        engine::Log::Info("Switch <color=white>" + AssetName(*saveValueBool) +
                          "</color> to => <color=white>" + (newValue ? "True" : "False") + "</color>");
    return true;
}

void SaveValueSwitcher::OnSavedValueChanged(bool value) {
    // Sets the switch directly instead of through SetValue, which would write the value back to
    // where it just came from.
    SetIsOn(value);
    UpdateUI(false);
}

void SaveValueSwitcher::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<SaveValueSwitcher, Switcher>(
         "SaveValueSwitcher",
         "A settings switch bound to an on/off saved value: shows it and writes every flip back.")
        .BS_FIELD(saveValueBool, "The saved value shown and edited.");
}

}  // namespace kit
