/*
 * Registers the identifier, name and picture of a saved setting; the value itself, its loading,
 * saving and key are left to the classes that derive from this one.
 */
#include "kit/modules/savevalue/BaseSaveValue.h"

#include "engine/content/TypeRegistry.h"

namespace kit {

void BaseSaveValue::Register(engine::TypeRegistry& r) {
    r.RegisterAsset<BaseSaveValue>(
         "BaseSaveValue",
         "A player setting stored on the device under a key made from its kind and identifier.")
        .BS_FIELD(itemID, "The identifier; part of the key the value is saved under.")
        .BS_FIELD(itemName, "The name menus show.")
        .BS_FIELD(itemSprite, "The picture menus show.");
}

}  // namespace kit
