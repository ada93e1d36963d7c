/*
 * Starts tweens on UI components by treating each animated value as a getter and a setter over a
 * Vector4. Every function pairs one of these properties with the target, the end value and a mask
 * of the components to change, then hands them to TweenEngine::PropertyTo. A value with fewer than
 * four components fills the first ones and leaves zeros in the rest.
 */
#include "engine/ui/UITweens.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/TweenProperty.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// One bit per component: x 1, y 2, z 4, w 8. They add up, so x, y and z together are 7.
constexpr uint8_t kX = 1, kY = 2, kXY = 3, kXYZ = 7, kW = 8, kAll = 0xF;

const TweenProperty kAnchoredPosition{
    2,
    [](const void* t) {
        const Vector2& p = TweenTarget<RectTransform>(t).anchoredPosition;
        return Vector4(p.x, p.y, 0, 0);
    },
    [](void* t, const Vector4& v) { TweenTarget<RectTransform>(t).anchoredPosition = Vector2(v.x, v.y); }};

// Joins two sources: x and y come from the anchored position, z from the transform's local
// position.
const TweenProperty kAnchoredPosition3D{3,
                                        [](const void* t) {
                                            const RectTransform& r = TweenTarget<RectTransform>(t);
                                            return Vector4(r.anchoredPosition.x, r.anchoredPosition.y,
                                                           r.transform().LocalPosition().z, 0);
                                        },
                                        [](void* t, const Vector4& v) {
                                            RectTransform& r = TweenTarget<RectTransform>(t);
                                            r.anchoredPosition = Vector2(v.x, v.y);
                                            // Read, changed and written back so that the local x
                                            // and y keep their values.
                                            Vector3 lp = r.transform().LocalPosition();
                                            lp.z = v.z;
                                            r.transform().SetLocalPosition(lp);
                                        }};

const TweenProperty kSizeDelta{
    2,
    [](const void* t) {
        const Vector2& s = TweenTarget<RectTransform>(t).sizeDelta;
        return Vector4(s.x, s.y, 0, 0);
    },
    [](void* t, const Vector4& v) { TweenTarget<RectTransform>(t).sizeDelta = Vector2(v.x, v.y); }};

const TweenProperty kCanvasGroupAlpha{
    1, [](const void* t) { return Vector4(TweenTarget<CanvasGroup>(t).alpha, 0, 0, 0); },
    [](void* t, const Vector4& v) { TweenTarget<CanvasGroup>(t).SetAlpha(v.x); }};

// The callbacks get an untyped pointer and read it as Graphic, so the tween has to be started with
// a Graphic pointer rather than one of a derived type.
const TweenProperty kGraphicColor{
    4,
    [](const void* t) {
        const Color& c = TweenTarget<Graphic>(t).color;
        return Vector4(c.r, c.g, c.b, c.a);
    },
    [](void* t, const Vector4& v) { TweenTarget<Graphic>(t).color = Color(v.x, v.y, v.z, v.w); }};

}  // namespace

Tween AnchorPos(TweenEngine& tweens, RectTransform& r, const Vector2& to, float duration) {
    return tweens.PropertyTo(kAnchoredPosition, &r, r, {to.x, to.y, 0, 0}, kAll, duration);
}
Tween AnchorPosX(TweenEngine& tweens, RectTransform& r, float to, float duration) {
    // The zeros are fillers for components outside the mask, so y is not a target here.
    return tweens.PropertyTo(kAnchoredPosition, &r, r, {to, 0, 0, 0}, kX, duration);
}
Tween AnchorPosY(TweenEngine& tweens, RectTransform& r, float to, float duration) {
    return tweens.PropertyTo(kAnchoredPosition, &r, r, {0, to, 0, 0}, kY, duration);
}
Tween AnchorPos3D(TweenEngine& tweens, RectTransform& r, const Vector3& to, float duration) {
    return tweens.PropertyTo(kAnchoredPosition3D, &r, r, {to.x, to.y, to.z, 0}, kXYZ, duration);
}
Tween SizeDelta(TweenEngine& tweens, RectTransform& r, const Vector2& to, float duration) {
    return tweens.PropertyTo(kSizeDelta, &r, r, {to.x, to.y, 0, 0}, kXY, duration);
}
Tween Fade(TweenEngine& tweens, CanvasGroup& g, float to, float duration) {
    // The group's alpha is the property's only component and therefore sits in x.
    return tweens.PropertyTo(kCanvasGroupAlpha, &g, g, {to, 0, 0, 0}, kAll, duration);
}
Tween Fade(TweenEngine& tweens, Graphic& g, float to, float duration) {
    // A colour keeps its alpha in w, so the end value goes last and the mask leaves red, green and
    // blue out.
    return tweens.PropertyTo(kGraphicColor, &g, g, {0, 0, 0, to}, kW, duration);
}
Tween ColorTo(TweenEngine& tweens, Graphic& g, const Color& to, float duration) {
    // Alpha is part of the target too: a colour with alpha 0 also fades the graphic out.
    return tweens.PropertyTo(kGraphicColor, &g, g, {to.r, to.g, to.b, to.a}, kAll, duration);
}

}  // namespace engine
