#pragma once
// A one-shot entrance tween on real time, from `from` to `to`: the object's scale, its rotation (Euler
// angles, the shortest way), its anchored position, or its canvas group's alpha (x of the vectors).
#include <cstdint>

#include "engine/core/EnumTable.h"

#include "kit/ui/AnimateItem.h"

namespace engine {
class TypeRegistry;
}

namespace kit {

enum class AnimateType : int32_t { Scale = 0, Rotate = 1, AnchorMove = 2, Fade = 3 };

class AnimateItemIdle : public AnimateItem {
public:
    AnimateType type = AnimateType::Scale;

    void Animate() override;

    static void Register(engine::TypeRegistry& registry);

protected:
    void ClearAnimation() override;
};

/// The names content and messages use for the values.
const engine::EnumTable<AnimateType>& NameTable(AnimateType);

/// The enumerator's name ("Fade"), or "" for a value outside the table.
const char* ToString(AnimateType type);

}  // namespace kit
