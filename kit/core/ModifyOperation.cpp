/*
 * Ties each ModifyOperation enumerator to its text name in a constant table shared by all callers.
 */
#include "kit/core/ModifyOperation.h"

namespace kit {

const engine::EnumTable<ModifyOperation>& NameTable(ModifyOperation) {
    using E = ModifyOperation;
    static constexpr engine::EnumEntry<E> names[] = {
        {E::Add, "Add"}, {E::Remove, "Remove"}, {E::Reset, "Reset"}};
    static constexpr engine::EnumTable<E> table("ModifyOperation", names);
    return table;
}

}  // namespace kit
