// The shortcut tweens of TweenEngine: each picks a property of the transform.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/TweenProperty.h"
#include "engine/tween/internal/TweenNode.h"
#include "engine/tween/internal/TweenNodePool.h"

namespace engine {

namespace {
// Bits of a node's write mask, one per component. kAll also sets the w bit, which changes nothing
// here because V3 drops w before a transform setter is called.
constexpr uint8_t kX = 1, kY = 2, kZ = 4, kAll = 0xF;
Vector4 V4(const Vector3& v) {
    return {v.x, v.y, v.z, 0.0f};
}
Vector3 V3(const Vector4& v) {
    return {v.x, v.y, v.z};
}
// The cast is unchecked, so the pointer must have been stored as a Transform*. MakeTransform
// guarantees that by passing &t as the target.
const Transform& T(const void* target) {
    return *static_cast<const Transform*>(target);
}
Transform& T(void* target) {
    return *static_cast<Transform*>(target);
}

// Tweens keep a pointer to these properties, not a copy, so they are namespace constants that
// outlive any tween. The lambdas capture nothing, which lets them convert to the plain function
// pointers TweenProperty holds.
const TweenProperty kPosition{3, [](const void* t) { return V4(T(t).Position()); },
                              [](void* t, const Vector4& v) { T(t).SetPosition(V3(v)); }};
const TweenProperty kLocalPosition{3, [](const void* t) { return V4(T(t).LocalPosition()); },
                                   [](void* t, const Vector4& v) { T(t).SetLocalPosition(V3(v)); }};
const TweenProperty kLocalScale{3, [](const void* t) { return V4(T(t).LocalScale()); },
                                [](void* t, const Vector4& v) { T(t).SetLocalScale(V3(v)); }};
const TweenProperty kEulerAngles{3, [](const void* t) { return V4(T(t).EulerAngles()); },
                                 [](void* t, const Vector4& v) { T(t).SetEulerAngles(V3(v)); }};
const TweenProperty kLocalEulerAngles{3, [](const void* t) { return V4(T(t).LocalEulerAngles()); },
                                      [](void* t, const Vector4& v) { T(t).SetLocalEulerAngles(V3(v)); }};
// Blendable rotation: never read back as Euler angles, and written by the blend step itself.
const TweenProperty kBlendRotation{3, [](const void*) { return Vector4(0.0f); },
                                   [](void*, const Vector4&) {}};
}  // namespace

// The key and the id come from `owner`, while `target` is what read and write receive. The two may
// be different objects, so `target` must stay valid as long as `owner` exists.
Tween TweenEngine::PropertyTo(const TweenProperty& property, void* target, const Object& owner,
                              const Vector4& end, uint8_t mask, float duration) {
    return MakeValue(&property, target, &owner, owner.Id(), end, property.dims, mask, duration);
}

// The key is the transform's own address, but the id is that of its game object. Callers get a
// Lerp tween back and switch its mode afterwards if they need another.
Tween TweenEngine::MakeTransform(Transform& t, const TweenProperty& property, const Vector4& end,
                                 uint8_t mask, float duration) {
    // A transform lives as long as its object: the object's id tells when the target is gone.
    return MakeValue(&property, &t, &t, t.gameObject().Id(), end, property.dims, mask, duration);
}

Tween TweenEngine::Move(Transform& t, const Vector3& to, float duration) {
    return MakeTransform(t, kPosition, V4(to), kAll, duration);
}
// The zeros for y and z are fillers that the mask keeps from being written. MoveX to 5 passes {5,
// 0, 0, 0} with mask 1, so the object keeps its current y and z.
Tween TweenEngine::MoveX(Transform& t, float to, float duration) {
    return MakeTransform(t, kPosition, {to, 0, 0, 0}, kX, duration);
}
Tween TweenEngine::MoveY(Transform& t, float to, float duration) {
    return MakeTransform(t, kPosition, {0, to, 0, 0}, kY, duration);
}
Tween TweenEngine::MoveZ(Transform& t, float to, float duration) {
    return MakeTransform(t, kPosition, {0, 0, to, 0}, kZ, duration);
}
Tween TweenEngine::LocalMove(Transform& t, const Vector3& to, float duration) {
    return MakeTransform(t, kLocalPosition, V4(to), kAll, duration);
}
Tween TweenEngine::LocalMoveX(Transform& t, float to, float duration) {
    return MakeTransform(t, kLocalPosition, {to, 0, 0, 0}, kX, duration);
}
Tween TweenEngine::LocalMoveY(Transform& t, float to, float duration) {
    return MakeTransform(t, kLocalPosition, {0, to, 0, 0}, kY, duration);
}
Tween TweenEngine::LocalScale(Transform& t, const Vector3& to, float duration) {
    return MakeTransform(t, kLocalScale, V4(to), kAll, duration);
}
Tween TweenEngine::LocalScale(Transform& t, float to, float duration) {
    return LocalScale(t, Vector3(to), duration);
}

Tween TweenEngine::Rotate(Transform& t, const Vector3& to, float duration) {
    Tween tw = MakeTransform(t, kEulerAngles, V4(to), kAll, duration);
    // With the default Lerp mode a turn from 350 to 10 degrees would sweep back through 340
    // degrees; the short way is 20.
    tw.Node()->mode = TweenMode::EulerShortest;
    return tw;
}
Tween TweenEngine::LocalRotate(Transform& t, const Vector3& to, float duration) {
    Tween tw = MakeTransform(t, kLocalEulerAngles, V4(to), kAll, duration);
    tw.Node()->mode = TweenMode::EulerShortest;
    return tw;
}
// `by` is an amount to turn, not a final angle. kBlendRotation reads as zero and its write does
// nothing, so the rotation comes entirely from the BlendRotate mode set here; left in Lerp, the
// tween would move nothing.
Tween TweenEngine::BlendableLocalRotateBy(Transform& t, const Vector3& by, float duration) {
    Tween tw = MakeTransform(t, kBlendRotation, V4(by), kAll, duration);
    tw.Node()->mode = TweenMode::BlendRotate;
    return tw;
}

namespace {
// Elasticity is clamped to 0..1, so 1.5 is stored as 1 and a backward swing gets at most the
// forward factor. With 0.5 and vibrato 10, at p = 0.15 the wave is -1 and the offset is punch *
// 0.85 * -0.5, or -0.425 of the punch.
void MakePunch(TweenNode& n, TweenNodeCold& c, float vibrato, float elasticity) {
    n.mode = TweenMode::Punch;
    c.param0 = vibrato;
    c.param1 = Clamp01(elasticity);
}
}  // namespace

// The punch vector travels in the `end` argument although it is an offset from the start, not a
// destination. It acts on the local position, so the swing follows the parent's axes.
Tween TweenEngine::PunchPosition(Transform& t, const Vector3& punch, float duration, float vibrato,
                                 float elasticity) {
    Tween tw = MakeTransform(t, kLocalPosition, V4(punch), kAll, duration);
    MakePunch(*tw.Node(), _pool->Cold(tw._slot), vibrato, elasticity);
    return tw;
}
// The punch is added to the scale, not multiplied: from scale 1, a punch of 0.2 stays below 1.2.
Tween TweenEngine::PunchScale(Transform& t, const Vector3& punch, float duration, float vibrato,
                              float elasticity) {
    Tween tw = MakeTransform(t, kLocalScale, V4(punch), kAll, duration);
    MakePunch(*tw.Node(), _pool->Cold(tw._slot), vibrato, elasticity);
    return tw;
}
Tween TweenEngine::PunchRotation(Transform& t, const Vector3& punch, float duration, float vibrato,
                                 float elasticity) {
    Tween tw = MakeTransform(t, kLocalEulerAngles, V4(punch), kAll, duration);
    MakePunch(*tw.Node(), _pool->Cold(tw._slot), vibrato, elasticity);
    return tw;
}
// `strength` takes the place of the end value, and the offsets apply to the local position.
Tween TweenEngine::ShakePosition(Transform& t, float duration, const Vector3& strength, float vibrato) {
    Tween tw = MakeTransform(t, kLocalPosition, V4(strength), kAll, duration);
    tw.Node()->mode = TweenMode::Shake;
    _pool->Cold(tw._slot).param0 = vibrato;
    return tw;
}
Tween TweenEngine::Jump(Transform& t, const Vector3& to, float power, int jumps, float duration) {
    Tween tw = MakeTransform(t, kPosition, V4(to), kAll, duration);
    tw.Node()->mode = TweenMode::Jump;
    TweenNodeCold& c = _pool->Cold(tw._slot);
    c.param0 = power;
    // A count below 1 becomes one hop, so 0 gives 1 and 3 stays 3. It is held as a float because
    // param1 is shared with the punch's elasticity.
    c.param1 = static_cast<float>(jumps < 1 ? 1 : jumps);
    return tw;
}
// The zero end value is only a filler, since the path's own points say where the object goes. The
// path is taken by value and moved into the cold part, so the tween owns it and callers can reuse
// theirs.
Tween TweenEngine::Path(Transform& t, TweenPath path, float duration) {
    Tween tw = MakeTransform(t, kPosition, Vector4(0.0f), kAll, duration);
    tw.Node()->mode = TweenMode::Path;
    _pool->Cold(tw._slot).path = std::move(path);
    return tw;
}
// Same as Path, but the points are read as local positions, so the route moves along with the
// parent.
Tween TweenEngine::LocalPath(Transform& t, TweenPath path, float duration) {
    Tween tw = MakeTransform(t, kLocalPosition, Vector4(0.0f), kAll, duration);
    tw.Node()->mode = TweenMode::Path;
    _pool->Cold(tw._slot).path = std::move(path);
    return tw;
}

}  // namespace engine
