#include "demo/DemoRecolorTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace demo {

void DemoRecolorTrigger::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& ball = other.gameObject();
    if (!ball.CompareTag("Ball")) return;
    if (ballMaterial)
        for (engine::MeshRenderer* r : ball.GetComponentsInChildren<engine::MeshRenderer>())
            r->SetSharedMaterial(ballMaterial->Shared());
    if (auto* trail = ball.GetComponentInChildren<engine::TrailRenderer>()) {
        trail->startColor = trailColor;
        trail->endColor = engine::Color(trailColor.r, trailColor.g, trailColor.b, 0.0f);
    }
    ++_count;
}

}  // namespace demo
