#pragma once
// The analytics module: turns three game actions into reports to the publisher's analytics service
// (start -> gameplay started, loss -> level failed, win -> level completed), in the order the game loop
// broadcasts them. A framework module under the root manager; nothing else calls it.
#include "engine/core/Component.h"
#include "kit/core/GameAction.h"
#include "kit/core/ISetup.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace game {

class AnalyticsManager : public engine::Component, public kit::ISetup, public kit::IGameActionListener {
public:
    kit::TarvelManager* GetTarvelManager() const override { return _tarvelManager; }
    void Setup(kit::TarvelManager* manager) override { _tarvelManager = manager; }
    void OnGameAction(kit::GameAction action) override;

    /// Joins the action bus (the root manager, created first, has reset it already).
    void OnEnable() override;
    void OnDisable() override;

    static void Register(engine::TypeRegistry& registry);

private:
    kit::TarvelManager* _tarvelManager = nullptr;
};

}  // namespace game
