/*
 * Tells where a world point shows and what a finger at a pixel would meet, from the engine's
 * camera, touch input and UI. Look must come before IsOverUI, which needs the engine stored there;
 * the other two answer false until then.
 */
#include "game/autoplay/ScreenView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/TouchInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace game {

void ScreenView::Look(engine::Engine& engine) {
    _engine = &engine;
    // Kept until the next Look, so a new main camera counts only from then.
    _camera = engine::Camera::Main(engine);
}

bool ScreenView::ScreenPoint(const engine::Vector3& world, engine::Vector2& screen) const {
    if (!_camera) return false;
    const engine::Vector3 p = _camera->WorldToScreenPoint(world);
    const engine::Vector2 size = _engine->GetSystem<engine::TouchInput>()->ScreenSize();
    // Filled in even when the point then fails the margin test.
    screen = {p.x, p.y};
    constexpr float kMargin = 8.0f;
    return p.z > 0.0f && p.x >= kMargin && p.y >= kMargin && p.x <= size.x - kMargin &&
           p.y <= size.y - kMargin;
}

bool ScreenView::IsTappable(engine::GameObject& object, engine::Vector2& at) const {
    if (!object.ActiveInHierarchy() || !_engine) return false;
    auto* rect = object.GetComponent<engine::RectTransform>();
    auto* ui = _engine->GetSystem<engine::UISystem>();
    if (!rect || !ui) return false;
    at = rect->ScreenRect().Center();
    // A finger there must land on the object itself (a menu in its way, or one still fading in, does not
    // take the tap).
    engine::Graphic* hit = ui->Raycast(at);
    if (!hit) return false;
    // A hit on a child, such as a button's label, counts as the button.
    return &hit->gameObject() == &object || hit->transform().IsChildOf(object.transform());
}

bool ScreenView::IsOverUI(const engine::Vector2& at) const {
    return _engine->GetSystem<engine::TouchInput>()->IsOverUI(at);
}

}  // namespace game
