/*
 * Passes the module's set-up and save calls on to the listed settings, in list order; each setting
 * decides for itself whether it has anything to write.
 */
#include "kit/modules/savevalue/SaveValueManager.h"

#include "engine/content/TypeRegistry.h"
#include "kit/modules/savevalue/BaseSaveValue.h"

namespace kit {

void SaveValueManager::Setup(TarvelManager* manager) {
    _tarvelManager = manager;
    // An empty slot is skipped, so it does not keep the settings after it from loading.
    for (BaseSaveValue* v : saveValues)
        if (v) v->Setup();
}

void SaveValueManager::Save() {
    for (BaseSaveValue* v : saveValues)
        if (v) v->Save();
}

void SaveValueManager::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<SaveValueManager>(
         "SaveValueManager",
         "The saved-values module: loads every listed setting at set-up and saves the changed ones.")
        .BS_FIELD(saveValues, "The settings it loads and saves.");
}

}  // namespace kit
