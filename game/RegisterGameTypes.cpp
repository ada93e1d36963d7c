#include "game/RegisterGameTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/core/UpgradeableValue.h"

namespace game {

using engine::TypeRegistry;

void RegisterGameTypes() {
    RegisterGameTypes(TypeRegistry::Shared());
}

void RegisterGameTypes(TypeRegistry& r) {
    r.RegisterAsset<UpgradeableValue>("UpgradeableValue")
        .Field("id", &UpgradeableValue::id)
        .Field("startValue", &UpgradeableValue::startValue)
        .Field("addValuePerLevel", &UpgradeableValue::addValuePerLevel)
        .Field("maxLevel", &UpgradeableValue::maxLevel)
        .Field("endless", &UpgradeableValue::endless)
        .Field("endlessPricePerLevel", &UpgradeableValue::endlessPricePerLevel)
        .Field("price", &UpgradeableValue::price)
        .Method("ResetData", &UpgradeableValue::ResetData);
}

}  // namespace game
