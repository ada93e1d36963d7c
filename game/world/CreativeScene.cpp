/*
 * Walks the scene's root objects on start and calls Setup on each flexible gate the search under
 * them returns, with nullptr as the first argument and useTube as the second.
 */
#include "game/world/CreativeScene.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/gatesystem/FlexibleGate.h"

namespace game {

void CreativeScene::OnStart() {
    engine::Scene* scene = gameObject().scene();
    // With no scene there are no roots to walk, so no gate is set up.
    if (!scene) return;
    for (engine::GameObject* root : scene->Roots())
        for (FlexibleGate* gate : root->GetComponentsInChildren<FlexibleGate>())
            gate->Setup(nullptr, useTube);
}

void CreativeScene::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<CreativeScene>("CreativeScene",
                                       "Sets up the promotional scene's gates and starts its game.")
        .BS_FIELD(useTube, "Give the gates their exit tubes.");
}

}  // namespace game
