#include "engine/tween/RegisterTweenTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

namespace engine {

void RegisterTweenTypes(TypeRegistry& r) {
    // Tweens are made in code; their enumerations are listed for the fields and tweens that name them.
    r.RegisterEnum<Ease>();
    r.RegisterEnum<LoopType>();
    r.RegisterEnum<PathType>();
}

}  // namespace engine
