/*
 * Passes one registry to each UI type's own Register function in a fixed sequence. Types that
 * others build on go first: ColorBlock before Selectable, which has a field of that type, Graphic
 * before Image, and Selectable before Button.
 */
#include "engine/ui/RegisterUiTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "engine/ui/WorldTextCover.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& r) {
    ColorBlock::Register(r);
    Canvas::Register(r);
    RectTransform::Register(r);
    CanvasGroup::Register(r);
    Graphic::Register(r);
    Image::Register(r);
    Text::Register(r);
    WorldText::Register(r);
    WorldTextCover::Register(r);
    LayoutGroup::Register(r);
    Selectable::Register(r);
    Button::Register(r);
    Slider::Register(r);
}

}  // namespace engine
