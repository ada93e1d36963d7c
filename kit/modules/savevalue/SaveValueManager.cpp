#include "kit/modules/savevalue/SaveValueManager.h"

#include "kit/modules/savevalue/BaseSaveValue.h"

namespace kit {

void SaveValueManager::Setup(TarvelManager* manager) {
    _tarvelManager = manager;
    for (BaseSaveValue* v : saveValues)
        if (v) v->Setup();
}

void SaveValueManager::Save() {
    for (BaseSaveValue* v : saveValues)
        if (v) v->Save();
}

}  // namespace kit
