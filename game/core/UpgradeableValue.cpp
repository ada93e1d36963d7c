/*
 * Keeps a level that starts at 1 and derives a value and an upgrade price from it. Both results
 * are cached by Recompute, so the getters show what the last recompute left. Setup begins a fresh
 * run for one owner, and TryUpgrade then climbs a single level per call. The owner id is part of
 * the store key, so Setup has to run before an upgrade for the level to be written under that
 * owner.
 */
#include "game/core/UpgradeableValue.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/save/PreferenceStore.h"

namespace game {

void UpgradeableValue::Setup(const std::string& ownerID) {
    _ownerId = ownerID;
    _currentLevel = 1;
    Recompute();
}

bool UpgradeableValue::CanUpgrade() const {
    if (endless || maxLevel <= 0) return true;
    // With maxLevel 10, level 9 gives 10 and may still rise, while level 10 gives 11 and may not.
    return _currentLevel + 1 <= maxLevel;
}

bool UpgradeableValue::TryUpgrade() {
    if (!CanUpgrade()) return false;
    ++_currentLevel;
    // Handlers run before the recompute, so they still read the previous value and price.
    OnLevelChanged.Invoke(_currentLevel);
    engine::PreferenceStore::SetInt(StoreKey(), _currentLevel);
    Recompute();
    return true;
}

void UpgradeableValue::ResetData() {
    SetCurrentLevel(1);
    // Written even when the level was already 1, so a higher level left under this key is
    // overwritten.
    engine::PreferenceStore::SetInt(StoreKey(), _currentLevel);
}

void UpgradeableValue::OnLoaded() {
    if (price.empty())
        engine::Log::Error("UpgradeableValue " + AssetId() +
                           ": the price table is empty; upgrades are priced 0");
}

std::string UpgradeableValue::StoreKey() const {
    return "CurrentLevelKey" + id + _ownerId;
}

void UpgradeableValue::SetCurrentLevel(int32_t level) {
    if (level == _currentLevel) return;
    _currentLevel = level;
    OnLevelChanged.Invoke(level);
}

void UpgradeableValue::Recompute() {
    const int32_t level = _currentLevel;
    // Level 1 adds nothing: with the defaults, level 4 gives 2 + 0.5 * 3 = 3.5.
    _currentValue = startValue + addValuePerLevel * static_cast<float>(level - 1);
    const int32_t n = static_cast<int32_t>(price.size());
    if (n == 0) {
        // An empty table has no price to give (reported when the asset loads).
        _currentUpgradePrice = 0;
    } else if (level <= n) {
        // The level is 0 until Setup runs, so the index is held at 0 instead of going to -1. Level
        // 3 reads entry 2, which is 80 in the default table.
        _currentUpgradePrice = price[static_cast<size_t>(level - 1 < 0 ? 0 : level - 1)];
    } else {
        // Continues from the last entry: with the default 20 prices, level 22 costs 10000 + 2 *
        // 100 = 10200.
        _currentUpgradePrice = price[static_cast<size_t>(n - 1)] + (level - n) * endlessPricePerLevel;
    }
}

void UpgradeableValue::Register(engine::TypeRegistry& r) {
    r.RegisterAsset<UpgradeableValue>(
         "UpgradeableValue",
         "A value the player buys levels of (spawn rate, money per ball): its value and price at each level.")
        .BS_FIELD(id, "The identifier the value is found by.")
        // An upgrade raises a rate or an amount from a start of its own: never below 0.
        .BS_FIELD(startValue, "The value at level 1.")
        .Min(0)
        .BS_FIELD(addValuePerLevel, "Added to the value at each level bought.")
        .Min(0)
        .BS_FIELD(maxLevel, "Highest level when not endless; 0 or less means no cap.", "levels")
        .Range(0, 10000)
        .BS_FIELD(endless, "Levels go on past the price table, each dearer by endlessPricePerLevel.")
        .BS_FIELD(endlessPricePerLevel, "Price step of each level beyond the price table.", "money")
        .BS_FIELD(price, "Entry k - 1 is the price of going from level k to k + 1; at least one entry.",
                  "money")
        .BS_METHOD(ResetData);
}

}  // namespace game
