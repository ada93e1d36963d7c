#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace engine {

void Image::SetNativeSize() {
    RectTransform* rt = gameObject().GetComponent<RectTransform>();
    if (!sprite || !rt) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite->size.x);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite->size.y);
}

}  // namespace engine
