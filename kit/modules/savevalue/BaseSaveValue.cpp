/*
 * Registers the identifier, name and sprite that the saved-value kinds have in common.
 */
#include "kit/modules/savevalue/BaseSaveValue.h"

#include "engine/content/TypeRegistry.h"

namespace kit {

void BaseSaveValue::Register(engine::TypeRegistry& r) {
    r.RegisterAsset<BaseSaveValue>("BaseSaveValue").BS_FIELD(itemID).BS_FIELD(itemName).BS_FIELD(itemSprite);
}

}  // namespace kit
