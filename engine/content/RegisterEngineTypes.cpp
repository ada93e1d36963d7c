#include "engine/content/RegisterEngineTypes.h"

#include "engine/audio/RegisterAudioTypes.h"
#include "engine/content/RegisterCoreTypes.h"
#include "engine/content/TypeRegistry.h"
#include "engine/demo/RegisterDemoTypes.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/ui/RegisterUiTypes.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterEngineTypes(TypeRegistry::Shared());
}

void RegisterEngineTypes(TypeRegistry& registry) {
    RegisterCoreTypes(registry);
    RegisterUiTypes(registry);
    RegisterAudioTypes(registry);
    RegisterRenderTypes(registry);
    // Last: the physics types it registers for the demo yield to any registered before it.
    RegisterDemoTypes(registry);
}

}  // namespace engine
