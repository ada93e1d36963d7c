#include "app/ContentTypes.h"

#include "engine/content/RegisterEngineTypes.h"
#include "game/RegisterGameTypes.h"
#include "kit/RegisterKitTypes.h"

namespace app {

void RegisterAllTypes() {
    engine::RegisterEngineTypes();
    kit::RegisterKitTypes();
    game::RegisterGameTypes();
}

}  // namespace app
