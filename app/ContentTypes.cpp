#include "app/ContentTypes.h"

#include "engine/content/RegisterEngineTypes.h"

namespace app {

void RegisterAllTypes() {
    engine::RegisterEngineTypes();
    // The kit's and the game's registration functions are called here as those layers add them.
}

}  // namespace app
