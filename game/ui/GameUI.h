#pragma once
// The in-game HUD's progress: follows the level manager's level and sets its bar to the share of the
// level done whenever the level's progress counter moves.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class Bar;
class Level;

class GameUI : public engine::Component {
public:
    /// The bar it drives.
    Bar* bar = nullptr;

    /// The level followed, or nullptr.
    Level* CurrentLevel() const { return _currentLevel.Get(); }

    void OnCreate() override;
    void OnDisable() override;
    static void Register(engine::TypeRegistry& registry);

private:
    void OnCurrentLevelChanged(Level* level);
    void OnMainAdjectiveChanged(int32_t value);
    void Refresh();

    engine::Ref<Level> _currentLevel;
    engine::Subscription _levelChanged, _progress;
};

}  // namespace game
