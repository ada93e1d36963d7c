/*
 * Ties each icon type to its name in one constant table; the unnamed parameter serves only to pick
 * the overload.
 */
#include "kit/modules/notification/NotificationIconType.h"

namespace kit {

const engine::EnumTable<NotificationIconType>& NameTable(NotificationIconType) {
    using E = NotificationIconType;
    static constexpr engine::EnumEntry<E> names[] = {{E::Idle, "Idle"}, {E::Warning, "Warning"}};
    static constexpr engine::EnumTable<E> table("NotificationIconType", names);
    return table;
}

}  // namespace kit
