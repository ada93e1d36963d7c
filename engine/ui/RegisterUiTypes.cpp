#include "engine/ui/RegisterUiTypes.h"

#include "engine/content/TypeRegistry.h"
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
#include "engine/ui/TextAlignment.h"
#include "engine/ui/WorldText.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& r) {
    r.RegisterEnum<TextAlignment>("TextAlignment", {{"UpperLeft", TextAlignment::UpperLeft},
                                                    {"UpperCenter", TextAlignment::UpperCenter},
                                                    {"UpperRight", TextAlignment::UpperRight},
                                                    {"MiddleLeft", TextAlignment::MiddleLeft},
                                                    {"MiddleCenter", TextAlignment::MiddleCenter},
                                                    {"MiddleRight", TextAlignment::MiddleRight},
                                                    {"LowerLeft", TextAlignment::LowerLeft},
                                                    {"LowerCenter", TextAlignment::LowerCenter},
                                                    {"LowerRight", TextAlignment::LowerRight}});
    r.RegisterEnum<Selectable::Transition>(
        "SelectableTransition",
        {{"None", Selectable::Transition::None}, {"ColorTint", Selectable::Transition::ColorTint}});
    r.RegisterEnum<Slider::Direction>("SliderDirection", {{"LeftToRight", Slider::Direction::LeftToRight},
                                                          {"RightToLeft", Slider::Direction::RightToLeft},
                                                          {"BottomToTop", Slider::Direction::BottomToTop},
                                                          {"TopToBottom", Slider::Direction::TopToBottom}});
    r.RegisterEnum<LayoutGroup::Axis>("LayoutAxis", {{"Horizontal", LayoutGroup::Axis::Horizontal},
                                                     {"Vertical", LayoutGroup::Axis::Vertical}});
    r.RegisterRecord<ColorBlock>("ColorBlock")
        .Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier)
        .Field("fadeDuration", &ColorBlock::fadeDuration);

    r.RegisterComponent<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
    r.RegisterComponent<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("pivot", &RectTransform::pivot);
    r.RegisterComponent<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    r.RegisterComponent<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
    r.RegisterComponent<Image, Graphic>("Image")
        .Field("sprite", &Image::sprite)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("preserveAspect", &Image::preserveAspect);
    r.RegisterComponent<Text, Graphic>("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("font", &Text::font);
    r.RegisterComponent<WorldText>("WorldText")
        .Field("text", &WorldText::text)
        .Field("fontSize", &WorldText::fontSize)
        .Field("worldUnitsPerPixel", &WorldText::worldUnitsPerPixel)
        .Field("color", &WorldText::color)
        .Field("alignment", &WorldText::alignment)
        .Field("font", &WorldText::font);
    r.RegisterComponent<LayoutGroup>("LayoutGroup")
        .Field("axis", &LayoutGroup::axis)
        .Field("spacing", &LayoutGroup::spacing)
        .Field("paddingLeft", &LayoutGroup::paddingLeft)
        .Field("paddingRight", &LayoutGroup::paddingRight)
        .Field("paddingTop", &LayoutGroup::paddingTop)
        .Field("paddingBottom", &LayoutGroup::paddingBottom)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Field("stretchAcross", &LayoutGroup::stretchAcross)
        .Field("expandChildren", &LayoutGroup::expandChildren);
    r.RegisterComponent<Selectable>("Selectable")
        .Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("colors", &Selectable::colors)
        .Field("targetGraphic", &Selectable::targetGraphic);
    r.RegisterComponent<Button, Selectable>("Button")
        .Field("onClick", &Button::onClick)
        .Method("Click", &Button::Click);
    r.RegisterComponent<Slider, Selectable>("Slider")
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Property("value", &Slider::Value, &Slider::SetValueWithoutNotify);
}

}  // namespace engine
