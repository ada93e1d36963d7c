#pragma once
// The kind of change carried by wallet and score modification records.
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace kit {

enum class ModifyOperation : int32_t { Add = 0, Remove = 1, Reset = 2 };

/// The names content and messages use for the values.
const engine::EnumTable<ModifyOperation>& NameTable(ModifyOperation);

}  // namespace kit
