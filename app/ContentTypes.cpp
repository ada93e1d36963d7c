/*
 * Registers the content types layer by layer, with one numbered part for each layer, so that a
 * caller can do it all at once or spread it out.
 */
#include "app/ContentTypes.h"

#include "demo/RegisterDemoTypes.h"
#include "engine/runtime/RegisterEngineTypes.h"
#include "game/RegisterGameTypes.h"
#include "kit/RegisterKitTypes.h"

namespace app {

void RegisterAllTypes() {
    for (int part = 0; part < kTypeRegistrationParts; ++part) RegisterTypesPart(part);
}

void RegisterTypesPart(int part) {
    switch (part) {
        case 0:
            engine::RegisterEngineTypes();
            break;
        case 1:
            kit::RegisterKitTypes();
            break;
        case 2:
            game::RegisterGameTypes();
            break;
        case 3:
            demo::RegisterDemoTypes();
            break;
        // Numbers outside the parts do nothing. A new case also needs a higher
        // kTypeRegistrationParts, or RegisterAllTypes stops short of it.
        default:
            break;
    }
}

}  // namespace app
