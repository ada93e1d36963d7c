#pragma once
// Development shortcuts for the main score, keyboard only: Left Shift with Up Arrow adds 10, with Down
// Arrow removes 10 (both may fire in one frame, in that order).
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace kit {

class GameDebugManager : public engine::Component {
public:
    static constexpr int32_t Step = 10;

    void OnUpdate() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace kit
