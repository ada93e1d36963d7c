#pragma once
// Places the children of its object one after another along an axis: top to bottom (Vertical) or left
// to right (Horizontal), in sibling order, `spacing` canvas units apart, inside the object's rectangle
// less the padding. Inactive children and children without a RectTransform take no place, so a hidden
// template is skipped and the copies made of it follow one another.
//
// Along the axis the block of children sits where `childAlignment` puts it (or each child gets an equal
// share of the length with `expandChildren`); across it each child is aligned the same way, or
// stretched to the full width (height) with `stretchAcross`. The group drives its children's anchors
// (a point at its lower-left corner), positions and, where it stretches or shares, sizes; their scale
// and rotation stay theirs. It lays out when enabled and every frame after the per-frame hooks,
// routines and tweens, before anything is drawn.
#include "engine/core/Component.h"
#include "engine/core/EnumTable.h"
#include "engine/ui/TextAlignment.h"

namespace engine {

class TypeRegistry;

class LayoutGroup final : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    Axis axis = Axis::Vertical;
    /// Canvas units between neighbours.
    float spacing = 0.0f;
    /// Canvas units kept free inside the group's rectangle.
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    /// Where the children sit in the free space, along and across the axis.
    TextAlignment childAlignment = TextAlignment::UpperCenter;
    /// Children fill the free space across the axis.
    bool stretchAcross = false;
    /// Children share the free length along the axis equally.
    bool expandChildren = false;

    /// Lays the children out now.
    void Layout();

    void OnEnable() override { Layout(); }
    void OnLateUpdate() override { Layout(); }

    static void Register(TypeRegistry& registry);
};

/// The names content and messages use for the values.
const EnumTable<LayoutGroup::Axis>& NameTable(LayoutGroup::Axis);

}  // namespace engine
