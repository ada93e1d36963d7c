#pragma once
// The root of the UI: when created it finds every UI module below it (ISetupUI, inactive ones included,
// in hierarchy order) and sets each up, as the root manager does for the framework's modules.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace kit {

class ISetupUI;

class UIManager : public engine::Component {
public:
    static UIManager* Instance() { return s_instance; }

    int ExecutionOrder() const override { return -100; }
    void OnCreate() override;
    void OnDestroy() override;

    const std::vector<ISetupUI*>& Setups() const { return _setups; }

    static void Register(engine::TypeRegistry& registry);

private:
    static inline UIManager* s_instance = nullptr;
    std::vector<ISetupUI*> _setups;
};

}  // namespace kit
