/*
 * Turns the authored points into an endless path tween each time the object is enabled, and kills
 * that tween when it is disabled. The tween handle is the only state carried between the two.
 */
#include "kit/modules/animation/AnimationPath.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"

namespace kit {

// Built afresh on each enabling, so a changed pathType takes effect then. subdivisionXSegment is
// passed on as it stands; its range of 1 to 256 is declared only in Register.
engine::TweenPath AnimationPath::GetPath() const {
    engine::TweenPath path(pathType, points, subdivisionXSegment);
    path.drawColor = engine::Color::Green();
    return path;
}

void AnimationPath::OnEnable() {
    // Without this check, reading points[0] below would be undefined behaviour on an empty list.
    if (points.empty()) {
        engine::Log::Warning("AnimationPath on '" + gameObject().Path() +
                             "' has no points and does not move");
        return;
    }
    auto* tweens = engine().GetSystem<engine::TweenEngine>();
    if (!tweens) return;
    // Has to come before the tween is made; otherwise enabling again would start from wherever the
    // last pass was cut off.
    transform().SetPosition(points[0]);
    // The path starts where the object stands, on the first point; each loop restarts from there.
    _tween = tweens->Path(transform(), GetPath(), kPassDuration).SetLoops(-1, engine::LoopType::Restart);
}

void AnimationPath::OnDisable() {
    // Also runs after an OnEnable that returned early and started no tween.
    _tween.Kill();
}

void AnimationPath::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<AnimationPath>(
         "AnimationPath",
         "Moves its object along a path of points in the world, straight, smooth or along Bézier segments.")
        .BS_FIELD(pathType, "Straight segments, a smooth curve through the points, or cubic Bézier segments.")
        .BS_FIELD(subdivisionXSegment,
                  "Samples of each segment used to measure a curved path; more measure it more closely.",
                  "samples")
        .Range(1, 256)
        .BS_FIELD(points, "The points of the path, in world space.", "units");
}

}  // namespace kit
