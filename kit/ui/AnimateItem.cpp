#include "kit/ui/AnimateItem.h"

namespace kit {

void AnimateItem::OnEnable() {
    if (playOnEnable) Animate();
}

void AnimateItem::OnDisable() {
    ClearAnimation();
}

}  // namespace kit
