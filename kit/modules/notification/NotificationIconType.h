#pragma once
// Which icon a notification shows.
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace kit {

enum class NotificationIconType : int32_t { Idle = 0, Warning = 1 };

/// The names content and messages use for the values.
const engine::EnumTable<NotificationIconType>& NameTable(NotificationIconType);

}  // namespace kit
