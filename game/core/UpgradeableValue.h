#pragma once
// A number the player raises by buying upgrades during a level (the spawn rate, the money per ball).
// The asset holds its tuning and its run-time state; every user of the same asset shares that state.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/DataAsset.h"
#include "engine/core/Event.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace game {

class UpgradeableValue : public engine::DataAsset {
public:
    /// Raised with the new level when the level changes.
    engine::Event<int32_t> OnLevelChanged;

    std::string id;
    float startValue = 2.0f;
    float addValuePerLevel = 0.5f;
    /// Highest level when not endless; 0 or less means no cap.
    int32_t maxLevel = 10;
    bool endless = true;
    /// Price step for levels beyond the price table.
    int32_t endlessPricePerLevel = 100;
    /// Entry k-1 is the price paid to go from level k to k+1; at least one entry.
    std::vector<int32_t> price = {20,   40,   80,   120,  150,  280,  650,  1100, 1350, 1760,
                                  2300, 2750, 3300, 3700, 4400, 5250, 6500, 7300, 8600, 10000};

    /// Back to level 1 for `ownerID` (no event) and recomputes value and price.
    void Setup(const std::string& ownerID);
    /// Whether one more level may be bought.
    bool CanUpgrade() const;
    /// Buys the next level (the caller pays): raises OnLevelChanged, writes the level to the
    /// preference store, recomputes. False, with nothing changed, at the cap.
    bool TryUpgrade();
    /// Level back to 1 (event only if it changes) and written; value and price are not recomputed.
    void ResetData();
    /// Reports an empty price table, which has no price to give.
    void OnLoaded() override;
    /// "CurrentLevelKey" + id + owner id.
    std::string StoreKey() const;

    int32_t CurrentLevel() const { return _currentLevel; }
    float CurrentValue() const { return _currentValue; }
    int32_t CurrentUpgradePrice() const { return _currentUpgradePrice; }

    static void Register(engine::TypeRegistry& registry);

private:
    void SetCurrentLevel(int32_t level);
    void Recompute();

    std::string _ownerId;
    int32_t _currentLevel = 0;
    float _currentValue = 0.0f;
    int32_t _currentUpgradePrice = 0;
};

}  // namespace game
