#pragma once
// Tween shortcuts of the UI: rectangles in canvas units, alpha 0..1. They run on the TweenEngine like
// any tween, target the component they move, and end quietly when it is destroyed:
//
//   Fade(tweens, *canvasGroup, 0.0f, 0.25f).SetUnscaledTime(true);
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class TweenEngine;

Tween AnchorPos(TweenEngine& tweens, RectTransform& r, const Vector2& to, float duration);
Tween AnchorPosX(TweenEngine& tweens, RectTransform& r, float to, float duration);
Tween AnchorPosY(TweenEngine& tweens, RectTransform& r, float to, float duration);
/// Anchored position in x and y and the local position's z.
Tween AnchorPos3D(TweenEngine& tweens, RectTransform& r, const Vector3& to, float duration);
Tween SizeDelta(TweenEngine& tweens, RectTransform& r, const Vector2& to, float duration);
Tween Fade(TweenEngine& tweens, CanvasGroup& g, float to, float duration);
/// The alpha of the graphic's colour; red, green and blue stay as they are.
Tween Fade(TweenEngine& tweens, Graphic& g, float to, float duration);
Tween ColorTo(TweenEngine& tweens, Graphic& g, const Color& to, float duration);

}  // namespace engine
