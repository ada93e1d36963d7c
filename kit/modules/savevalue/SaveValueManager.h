#pragma once
// The saved-values module: loads every listed setting at start-up and writes the changed ones.
#include <vector>

#include "engine/core/Component.h"
#include "kit/core/ISave.h"
#include "kit/core/ISetup.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class BaseSaveValue;

class SaveValueManager : public engine::Component, public ISetup, public ISave {
public:
    std::vector<BaseSaveValue*> saveValues;

    TarvelManager* GetTarvelManager() const override { return _tarvelManager; }
    /// Setup on every value, in order.
    void Setup(TarvelManager* manager) override;
    /// Save on every value, in order.
    void Save() override;

    static void Register(engine::TypeRegistry& registry);

private:
    TarvelManager* _tarvelManager = nullptr;
};

}  // namespace kit
