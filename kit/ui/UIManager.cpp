/*
 * Publishes itself before calling Setup on the modules it collects, so they can already use
 * Instance() there.
 */
#include "kit/ui/UIManager.h"

#include "engine/content/TypeRegistry.h"
#include "kit/ui/ISetupUI.h"

namespace kit {

void UIManager::OnCreate() {
    s_instance = this;
    _setups = GetComponentsInChildren<ISetupUI>(true);
    for (ISetupUI* setup : _setups) setup->Setup(this);
}

void UIManager::OnDestroy() {
    // A manager created later may hold the pointer by now; it must keep it.
    if (s_instance == this) s_instance = nullptr;
}

void UIManager::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<UIManager>("UIManager",
                                   "The root of the UI: sets up every UI module below it when created.");
}

}  // namespace kit
