#include "game/RegisterGameTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/core/UpgradeableValue.h"

namespace game {

using engine::TypeRegistry;

void RegisterGameTypes() {
    RegisterGameTypes(TypeRegistry::Shared());
}

void RegisterGameTypes(TypeRegistry& r) {
    UpgradeableValue::Register(r);
}

}  // namespace game
