#include "engine/tween/RegisterTweenTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

namespace engine {

void RegisterTweenTypes(TypeRegistry& r) {
    r.RegisterEnum<Ease>("Ease", {{"Linear", Ease::Linear},          {"InSine", Ease::InSine},
                                  {"OutSine", Ease::OutSine},        {"InOutSine", Ease::InOutSine},
                                  {"InQuad", Ease::InQuad},          {"OutQuad", Ease::OutQuad},
                                  {"InOutQuad", Ease::InOutQuad},    {"InCubic", Ease::InCubic},
                                  {"OutCubic", Ease::OutCubic},      {"InOutCubic", Ease::InOutCubic},
                                  {"InQuart", Ease::InQuart},        {"OutQuart", Ease::OutQuart},
                                  {"InOutQuart", Ease::InOutQuart},  {"InQuint", Ease::InQuint},
                                  {"OutQuint", Ease::OutQuint},      {"InOutQuint", Ease::InOutQuint},
                                  {"InExpo", Ease::InExpo},          {"OutExpo", Ease::OutExpo},
                                  {"InOutExpo", Ease::InOutExpo},    {"InCirc", Ease::InCirc},
                                  {"OutCirc", Ease::OutCirc},        {"InOutCirc", Ease::InOutCirc},
                                  {"InBack", Ease::InBack},          {"OutBack", Ease::OutBack},
                                  {"InOutBack", Ease::InOutBack},    {"InElastic", Ease::InElastic},
                                  {"OutElastic", Ease::OutElastic},  {"InOutElastic", Ease::InOutElastic},
                                  {"InBounce", Ease::InBounce},      {"OutBounce", Ease::OutBounce},
                                  {"InOutBounce", Ease::InOutBounce}});
    r.RegisterEnum<LoopType>(
        "LoopType",
        {{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}, {"Incremental", LoopType::Incremental}});
    r.RegisterEnum<PathType>("PathType", {{"Linear", PathType::Linear},
                                          {"CatmullRom", PathType::CatmullRom},
                                          {"CubicBezier", PathType::CubicBezier}});
}

}  // namespace engine
