#include "demo/RegisterDemoTypes.h"

#include "demo/DemoCounter.h"
#include "demo/DemoPause.h"
#include "demo/DemoRecolorTrigger.h"
#include "demo/DemoSpawner.h"
#include "engine/animation/Animator.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/MaterialAsset.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

namespace demo {

using engine::TypeRegistry;

void RegisterDemoTypes() {
    RegisterDemoTypes(TypeRegistry::Shared());
}

void RegisterDemoTypes(TypeRegistry& r) {
    r.RegisterComponent<DemoSpawner>("DemoSpawner")
        .Field("ballPrefab", &DemoSpawner::ballPrefab)
        .Field("spawnPoint", &DemoSpawner::spawnPoint)
        .Field("animator", &DemoSpawner::animator)
        .Field("interval", &DemoSpawner::interval)
        .Field("maxBalls", &DemoSpawner::maxBalls)
        .Field("startVelocity", &DemoSpawner::startVelocity)
        .Method("Drop", &DemoSpawner::Drop);
    r.RegisterComponent<DemoRecolorTrigger>("DemoRecolorTrigger")
        .Field("ballMaterial", &DemoRecolorTrigger::ballMaterial)
        .Field("trailColor", &DemoRecolorTrigger::trailColor);
    r.RegisterComponent<DemoCounter>("DemoCounter")
        .Field("label", &DemoCounter::label)
        .Field("prefix", &DemoCounter::prefix);
    r.RegisterComponent<DemoPause>("DemoPause")
        .Field("label", &DemoPause::label)
        .Field("pauseText", &DemoPause::pauseText)
        .Field("resumeText", &DemoPause::resumeText)
        .Method("TogglePause", &DemoPause::TogglePause);
}

}  // namespace demo
