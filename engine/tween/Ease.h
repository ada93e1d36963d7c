#pragma once
// Easing curves: map the linear progress t of a tween (0..1) to the eased progress. The standard
// Penner set; Back overshoots by `overshoot` (1.70158 unless a tween sets its own), Elastic swings with
// a period of 0.3 of the tween (0.45 for InOut).
#include "engine/core/EnumTable.h"
namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The names content and messages use for the values.
const EnumTable<Ease>& NameTable(Ease);

/// The ease a tween gets when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
/// Overshoot of the Back eases when none is set.
inline constexpr float kDefaultOvershoot = 1.70158f;

/// Eased progress at linear progress `t` (clamped to 0..1); 0 maps to 0 and 1 to 1 for every ease.
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);
/// The ease's name ("OutBack"), for logs.
const char* ToString(Ease ease);

}  // namespace engine
