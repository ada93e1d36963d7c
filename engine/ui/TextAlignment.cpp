/*
 * Supplies one constant name table for the text alignments, shared by every caller.
 */
#include "engine/ui/TextAlignment.h"

namespace engine {

const EnumTable<TextAlignment>& NameTable(TextAlignment) {
    using E = TextAlignment;
    // Row by row from the top, in the enum's order: LowerLeft is entry 6.
    static constexpr EnumEntry<E> names[] = {
        {E::UpperLeft, "UpperLeft"},   {E::UpperCenter, "UpperCenter"},   {E::UpperRight, "UpperRight"},
        {E::MiddleLeft, "MiddleLeft"}, {E::MiddleCenter, "MiddleCenter"}, {E::MiddleRight, "MiddleRight"},
        {E::LowerLeft, "LowerLeft"},   {E::LowerCenter, "LowerCenter"},   {E::LowerRight, "LowerRight"}};
    static constexpr EnumTable<E> table("TextAlignment", names);
    return table;
}

}  // namespace engine
