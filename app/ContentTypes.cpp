/*
 * Gathers the registration of engine, kit, game and demo types into one call, made in that order.
 */
#include "app/ContentTypes.h"

#include "demo/RegisterDemoTypes.h"
#include "engine/runtime/RegisterEngineTypes.h"
#include "game/RegisterGameTypes.h"
#include "kit/RegisterKitTypes.h"

namespace app {

void RegisterAllTypes() {
    engine::RegisterEngineTypes();
    kit::RegisterKitTypes();
    game::RegisterGameTypes();
    demo::RegisterDemoTypes();
}

}  // namespace app
