#pragma once
// The kind of change carried by wallet and score modification records.
#include <cstdint>

namespace kit {

enum class ModifyOperation : int32_t { Add = 0, Remove = 1, Reset = 2 };

}  // namespace kit
