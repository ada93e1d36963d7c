/*
 * Swaps the material and trail colours of a tagged ball as it enters the trigger, then counts the
 * pass.
 */
#include "demo/DemoRecolorTrigger.h"

#include "engine/content/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace demo {

void DemoRecolorTrigger::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& ball = other.gameObject();
    if (!ball.CompareTag("Ball")) return;
    // Without a material the meshes keep theirs, but the trail is still recoloured and the pass
    // still counts.
    if (ballMaterial)
        for (engine::MeshRenderer* r : ball.GetComponentsInChildren<engine::MeshRenderer>())
            r->SetSharedMaterial(ballMaterial->Shared());
    if (auto* trail = ball.GetComponentInChildren<engine::TrailRenderer>()) {
        trail->startColor = trailColor;
        // Same colour with alpha 0, so the tail fades out without changing hue.
        trail->endColor = engine::Color(trailColor.r, trailColor.g, trailColor.b, 0.0f);
    }
    // Counts entries: a ball that comes through twice adds two.
    ++_count;
}

void DemoRecolorTrigger::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<DemoRecolorTrigger>(
         "DemoRecolorTrigger",
         "A trigger that gives every ball passing through it another material and trail colour.")
        .BS_FIELD(ballMaterial, "The material balls take.")
        .BS_FIELD(trailColor, "The colour their trails take.");
}

}  // namespace demo
