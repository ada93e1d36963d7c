/*
 * Reacts to a collider tagged "Ball" by giving its mesh renderers the shared material, recolouring
 * its trail and adding one to the count. The count goes up per entry, so a returning ball counts
 * again.
 */
#include "engine/demo/DemoRecolorTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

void DemoRecolorTrigger::OnTriggerEnter(Collider& other) {
    GameObject& ball = other.gameObject();
    if (!ball.CompareTag("Ball")) return;
    if (ballMaterial)
        for (MeshRenderer* r : ball.GetComponentsInChildren<MeshRenderer>())
            r->SetSharedMaterial(ballMaterial->Shared());
    if (auto* trail = ball.GetComponentInChildren<TrailRenderer>()) {
        trail->startColor = trailColor;
        // Same colour with zero alpha, so the trail fades out along its length.
        trail->endColor = Color(trailColor.r, trailColor.g, trailColor.b, 0.0f);
    }
    ++_count;
}

}  // namespace engine
