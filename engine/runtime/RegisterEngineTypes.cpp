/*
 * Hands one registry to the registration function of each engine module in turn, so their content
 * types end up together. The overload without arguments passes the shared registry on to the other
 * one, which also lets a caller fill a registry of its own.
 */
#include "engine/runtime/RegisterEngineTypes.h"

#include "engine/animation/RegisterAnimationTypes.h"
#include "engine/audio/RegisterAudioTypes.h"
#include "engine/content/RegisterCoreTypes.h"
#include "engine/content/TypeRegistry.h"
#include "engine/deform/RegisterDeformTypes.h"
#include "engine/fx/RegisterFxTypes.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "engine/render/RegisterRenderTypes.h"
#include "engine/spline/RegisterSplineTypes.h"
#include "engine/tween/RegisterTweenTypes.h"
#include "engine/ui/RegisterUiTypes.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterEngineTypes(TypeRegistry::Shared());
}

void RegisterEngineTypes(TypeRegistry& registry) {
    RegisterCoreTypes(registry);
    RegisterUiTypes(registry);
    RegisterAudioTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterRenderTypes(registry);
    RegisterAnimationTypes(registry);
    RegisterSplineTypes(registry);
    RegisterDeformTypes(registry);
    RegisterTweenTypes(registry);
    RegisterFxTypes(registry);
}

}  // namespace engine
