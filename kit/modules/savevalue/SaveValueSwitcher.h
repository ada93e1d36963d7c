#pragma once
// A settings switch: the on/off switch bound to a saved on/off value. It shows the saved value when
// enabled (at once) and whenever the value changes elsewhere (animated), and writes every flip the
// player makes back into it, so the next module save stores it.
#include "engine/core/Subscription.h"
#include "kit/ui/Switcher.h"

namespace engine {
class TypeRegistry;
}

namespace kit {

class SaveValueBool;

class SaveValueSwitcher : public Switcher {
public:
    /// The saved value shown and edited.
    SaveValueBool* saveValueBool = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    /// Stores the value in the saved value as well; false (nothing done) when unchanged and not forced.
    bool SetValue(bool newValue, bool force) override;

    static void Register(engine::TypeRegistry& registry);

protected:
    /// Ignores `value`: shows the saved value at once.
    void Setup(bool value) override;

private:
    void OnSavedValueChanged(bool value);
    engine::Subscription _subscription;
};

}  // namespace kit
