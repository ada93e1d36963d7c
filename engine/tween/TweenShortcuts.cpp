// The shortcut tweens of TweenEngine: each picks a property of a known target type.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderProperty.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/TweenNode.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr uint8_t kX = 1, kY = 2, kZ = 4, kXY = 3, kXYZ = 7, kAll = 0xF;
Vector4 V4(const Vector3& v) {
    return {v.x, v.y, v.z, 0.0f};
}
}  // namespace

Tween TweenEngine::MakeTransform(Transform& t, TweenAccessor accessor, const Vector4& end, uint8_t dims,
                                 uint8_t mask, float duration) {
    // A transform lives as long as its object: the object's id tells when the target is gone.
    return MakeValue(accessor, &t, &t, t.gameObject().Id(), end, dims, mask, duration);
}

Tween TweenEngine::Move(Transform& t, const Vector3& to, float duration) {
    return MakeTransform(t, TweenAccessor::Position, V4(to), 3, kAll, duration);
}
Tween TweenEngine::MoveX(Transform& t, float to, float duration) {
    return MakeTransform(t, TweenAccessor::Position, {to, 0, 0, 0}, 3, kX, duration);
}
Tween TweenEngine::MoveY(Transform& t, float to, float duration) {
    return MakeTransform(t, TweenAccessor::Position, {0, to, 0, 0}, 3, kY, duration);
}
Tween TweenEngine::MoveZ(Transform& t, float to, float duration) {
    return MakeTransform(t, TweenAccessor::Position, {0, 0, to, 0}, 3, kZ, duration);
}
Tween TweenEngine::LocalMove(Transform& t, const Vector3& to, float duration) {
    return MakeTransform(t, TweenAccessor::LocalPosition, V4(to), 3, kAll, duration);
}
Tween TweenEngine::LocalMoveX(Transform& t, float to, float duration) {
    return MakeTransform(t, TweenAccessor::LocalPosition, {to, 0, 0, 0}, 3, kX, duration);
}
Tween TweenEngine::LocalMoveY(Transform& t, float to, float duration) {
    return MakeTransform(t, TweenAccessor::LocalPosition, {0, to, 0, 0}, 3, kY, duration);
}
Tween TweenEngine::LocalScale(Transform& t, const Vector3& to, float duration) {
    return MakeTransform(t, TweenAccessor::LocalScale, V4(to), 3, kAll, duration);
}
Tween TweenEngine::LocalScale(Transform& t, float to, float duration) {
    return LocalScale(t, Vector3(to), duration);
}

Tween TweenEngine::Rotate(Transform& t, const Vector3& to, float duration) {
    Tween tw = MakeTransform(t, TweenAccessor::EulerAngles, V4(to), 3, kAll, duration);
    tw.Node()->mode = TweenMode::EulerShortest;
    return tw;
}
Tween TweenEngine::LocalRotate(Transform& t, const Vector3& to, float duration) {
    Tween tw = MakeTransform(t, TweenAccessor::LocalEulerAngles, V4(to), 3, kAll, duration);
    tw.Node()->mode = TweenMode::EulerShortest;
    return tw;
}
Tween TweenEngine::BlendableLocalRotateBy(Transform& t, const Vector3& by, float duration) {
    Tween tw = MakeTransform(t, TweenAccessor::LocalRotation, V4(by), 3, kAll, duration);
    tw.Node()->mode = TweenMode::BlendRotate;
    return tw;
}

namespace {
void MakePunch(TweenNode& n, float vibrato, float elasticity) {
    n.mode = TweenMode::Punch;
    n.param0 = vibrato;
    n.param1 = Clamp01(elasticity);
}
}  // namespace

Tween TweenEngine::PunchPosition(Transform& t, const Vector3& punch, float duration, float vibrato,
                                 float elasticity) {
    Tween tw = MakeTransform(t, TweenAccessor::LocalPosition, V4(punch), 3, kAll, duration);
    MakePunch(*tw.Node(), vibrato, elasticity);
    return tw;
}
Tween TweenEngine::PunchScale(Transform& t, const Vector3& punch, float duration, float vibrato,
                              float elasticity) {
    Tween tw = MakeTransform(t, TweenAccessor::LocalScale, V4(punch), 3, kAll, duration);
    MakePunch(*tw.Node(), vibrato, elasticity);
    return tw;
}
Tween TweenEngine::PunchRotation(Transform& t, const Vector3& punch, float duration, float vibrato,
                                 float elasticity) {
    Tween tw = MakeTransform(t, TweenAccessor::LocalEulerAngles, V4(punch), 3, kAll, duration);
    MakePunch(*tw.Node(), vibrato, elasticity);
    return tw;
}
Tween TweenEngine::ShakePosition(Transform& t, float duration, const Vector3& strength, float vibrato) {
    Tween tw = MakeTransform(t, TweenAccessor::LocalPosition, V4(strength), 3, kAll, duration);
    TweenNode& n = *tw.Node();
    n.mode = TweenMode::Shake;
    n.param0 = vibrato;
    return tw;
}
Tween TweenEngine::Jump(Transform& t, const Vector3& to, float power, int jumps, float duration) {
    Tween tw = MakeTransform(t, TweenAccessor::Position, V4(to), 3, kAll, duration);
    TweenNode& n = *tw.Node();
    n.mode = TweenMode::Jump;
    n.param0 = power;
    n.param1 = static_cast<float>(jumps < 1 ? 1 : jumps);
    return tw;
}
Tween TweenEngine::Path(Transform& t, TweenPath path, float duration) {
    Tween tw = MakeTransform(t, TweenAccessor::Position, Vector4(0.0f), 3, kAll, duration);
    TweenNode& n = *tw.Node();
    n.mode = TweenMode::Path;
    n.path = std::move(path);
    return tw;
}
Tween TweenEngine::LocalPath(Transform& t, TweenPath path, float duration) {
    Tween tw = MakeTransform(t, TweenAccessor::LocalPosition, Vector4(0.0f), 3, kAll, duration);
    TweenNode& n = *tw.Node();
    n.mode = TweenMode::Path;
    n.path = std::move(path);
    return tw;
}

Tween TweenEngine::AnchorPos(RectTransform& r, const Vector2& to, float duration) {
    return MakeValue(TweenAccessor::AnchoredPosition, &r, &r, r.Id(), {to.x, to.y, 0, 0}, 2, kAll, duration);
}
Tween TweenEngine::AnchorPosX(RectTransform& r, float to, float duration) {
    return MakeValue(TweenAccessor::AnchoredPosition, &r, &r, r.Id(), {to, 0, 0, 0}, 2, kX, duration);
}
Tween TweenEngine::AnchorPosY(RectTransform& r, float to, float duration) {
    return MakeValue(TweenAccessor::AnchoredPosition, &r, &r, r.Id(), {0, to, 0, 0}, 2, kY, duration);
}
Tween TweenEngine::AnchorPos3D(RectTransform& r, const Vector3& to, float duration) {
    return MakeValue(TweenAccessor::AnchoredPosition3D, &r, &r, r.Id(), V4(to), 3, kXYZ, duration);
}
Tween TweenEngine::SizeDelta(RectTransform& r, const Vector2& to, float duration) {
    return MakeValue(TweenAccessor::SizeDelta, &r, &r, r.Id(), {to.x, to.y, 0, 0}, 2, kXY, duration);
}
Tween TweenEngine::Fade(CanvasGroup& g, float to, float duration) {
    return MakeValue(TweenAccessor::CanvasGroupAlpha, &g, &g, g.Id(), {to, 0, 0, 0}, 1, kAll, duration);
}
Tween TweenEngine::Fade(Graphic& g, float to, float duration) {
    return MakeValue(TweenAccessor::GraphicColor, &g, &g, g.Id(), {0, 0, 0, to}, 4, 8, duration);
}
Tween TweenEngine::ColorTo(Graphic& g, const Color& to, float duration) {
    return MakeValue(TweenAccessor::GraphicColor, &g, &g, g.Id(), {to.r, to.g, to.b, to.a}, 4, kAll,
                     duration);
}

Tween TweenEngine::MaterialColor(std::shared_ptr<Material> material, std::string_view property,
                                 const Color& to, float duration) {
    if (!material) return To(std::function<Color()>{}, std::function<void(const Color&)>{}, to, duration);
    const int id = PropertyToID(property);
    return To([material, id] { return material->GetColor(id, Color::White()); },
              [material, id](const Color& c) { material->SetColor(id, c); }, to, duration);
}

}  // namespace engine
