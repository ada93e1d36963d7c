/*
 * Hands one registry to the Register function of each demo component; the overload without
 * arguments passes the shared registry, so both give the same list of types.
 */
#include "demo/RegisterDemoTypes.h"

#include "demo/DemoCounter.h"
#include "demo/DemoPause.h"
#include "demo/DemoRecolorTrigger.h"
#include "demo/DemoSpawner.h"
#include "demo/Spinner.h"
#include "engine/content/TypeRegistry.h"

namespace demo {

using engine::TypeRegistry;

void RegisterDemoTypes() {
    RegisterDemoTypes(TypeRegistry::Shared());
}

void RegisterDemoTypes(TypeRegistry& r) {
    DemoSpawner::Register(r);
    DemoRecolorTrigger::Register(r);
    DemoCounter::Register(r);
    DemoPause::Register(r);
    Spinner::Register(r);
}

}  // namespace demo
