#pragma once
// Sends its object along a path through authored world-space points, over and over: each time the
// object is enabled it is placed on the first point and a 5 s path tween loops for ever, jumping back
// to the first point after every pass. Disabling the object stops the tween, so enabling it again never
// leaves two running.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class AnimationPath : public engine::Component {
public:
    /// Seconds of one pass.
    static constexpr float kPassDuration = 5.0f;

    /// Straight segments, a smooth curve through the points, or cubic Bezier segments.
    engine::PathType pathType = engine::PathType::Linear;
    /// Samples of each segment used to measure a curved path.
    int subdivisionXSegment = 5;
    /// The path's points in world space.
    std::vector<engine::Vector3> points;

    const std::vector<engine::Vector3>& Points() const { return points; }
    /// The path through `points`, of `pathType`, sampled `subdivisionXSegment` times per segment.
    engine::TweenPath GetPath() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Register(engine::TypeRegistry& registry);

private:
    engine::Tween _tween;
};

}  // namespace kit
