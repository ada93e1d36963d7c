/*
 * Arranges children in a row or column by rewriting their RectTransforms. Layout makes two passes
 * over the same filtered children: the first adds up their length so the block can be aligned, the
 * second places each one at a running cursor. The second pass leaves each child with point anchors
 * and its full size in sizeDelta, so the next layout reads that same size back.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

RectTransform* Placed(Transform* child) {
    GameObject& g = child->gameObject();
    if (!g.ActiveSelf() || !g.IsAlive()) return nullptr;
    return g.GetComponent<RectTransform>();
}

}  // namespace

void LayoutGroup::Layout() {
    auto* own = GetComponent<RectTransform>();
    if (!own) return;
    const Vector2 size = own->GetRect().Size();
    // Indexes into Vector2: 0 is x and 1 is y, so one set of formulas serves both directions.
    const int along = axis == Axis::Vertical ? 1 : 0;
    const int across = 1 - along;
    const Vector2 low{paddingLeft, paddingBottom};
    const Vector2 free{size.x - paddingLeft - paddingRight, size.y - paddingTop - paddingBottom};

    // Pass 1: the children's sizes along the axis, with the anchors they have now.
    int count = 0;
    float length = 0.0f;
    for (Transform* child : transform().Children()) {
        RectTransform* r = Placed(child);
        if (!r) continue;
        ++count;
        length += size[along] * (r->anchorMax[along] - r->anchorMin[along]) + r->sizeDelta[along];
    }
    // Leaving here also keeps the division by count below from dividing by zero.
    if (count == 0) return;
    const float gaps = spacing * static_cast<float>(count - 1);
    // Three children in a free length of 320 with spacing 10 get (320 - 20) / 3 = 100 each.
    const float share = (free[along] - gaps) / static_cast<float>(count);
    if (expandChildren)
        length = free[along];
    else
        length += gaps;

    // Vertical blocks start at the top and grow down; horizontal ones start at the left.
    const float alongFraction =
        along == 1 ? 1.0f - VerticalFraction(childAlignment) : HorizontalFraction(childAlignment);
    const float acrossFraction =
        across == 0 ? HorizontalFraction(childAlignment) : VerticalFraction(childAlignment);
    // Negative when the children are longer than the free space and not aligned to the start; the
    // block then sticks out at both ends, or only at the start when aligned to the end.
    float cursor = (free[along] - length) * alongFraction;

    for (Transform* child : transform().Children()) {
        RectTransform* r = Placed(child);
        if (!r) continue;
        // Must be read before the anchors are overwritten below, as a stretched child's size
        // depends on them.
        Vector2 childSize = size * (r->anchorMax - r->anchorMin) + r->sizeDelta;
        if (expandChildren) childSize[along] = share;
        if (stretchAcross) childSize[across] = free[across];
        Vector2 corner;
        corner[across] = low[across] + (free[across] - childSize[across]) * acrossFraction;
        // Canvas y grows upwards, so a column counts down from the top: height 300, top padding 10
        // and a child 50 high give y 240, and with spacing 5 an equal neighbour lands at 185.
        corner[along] = along == 1 ? size.y - paddingTop - cursor - childSize.y : low.x + cursor;
        cursor += childSize[along] + spacing;
        r->anchorMin = r->anchorMax = Vector2(0.0f);
        r->sizeDelta = childSize;
        // The anchors now meet at the group's lower-left corner, so the position is the corner
        // plus the pivot's offset within the child.
        r->anchoredPosition = corner + r->pivot * childSize;
    }
}

const EnumTable<LayoutGroup::Axis>& NameTable(LayoutGroup::Axis) {
    using E = LayoutGroup::Axis;
    static constexpr EnumEntry<E> names[] = {{E::Horizontal, "Horizontal"}, {E::Vertical, "Vertical"}};
    static constexpr EnumTable<E> table("LayoutAxis", names);
    return table;
}

void LayoutGroup::Register(TypeRegistry& r) {
    r.RegisterComponent<LayoutGroup>("LayoutGroup",
                                     "Places its children in a row or a column inside its rectangle.")
        .BS_FIELD(axis, "A row (horizontal) or a column (vertical).")
        .BS_FIELD(spacing, "Gap between neighbours.", "canvas units")
        .BS_FIELD(paddingLeft, "Space kept free inside the left edge.", "canvas units")
        .BS_FIELD(paddingRight, "Space kept free inside the right edge.", "canvas units")
        .BS_FIELD(paddingTop, "Space kept free inside the top edge.", "canvas units")
        .BS_FIELD(paddingBottom, "Space kept free inside the bottom edge.", "canvas units")
        .BS_FIELD(childAlignment, "Where the children sit in the free space, along and across the axis.")
        .BS_FIELD(stretchAcross, "Children fill the free space across the axis.")
        .BS_FIELD(expandChildren, "Children share the free length along the axis equally.");
}

}  // namespace engine
