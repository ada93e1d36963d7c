/*
 * Raises an upgradeable value level by level and checks its value, price, cap and stored level.
 * Setup ties the value to an owner, whose name becomes part of the store key. TryUpgrade raises
 * the level, notifies the handlers and only then recomputes the price, so a handler still reads
 * the old one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/save/PreferenceStore.h"
#include "engine/save/SaveFile.h"
#include "game/core/UpgradeableValue.h"

using game::UpgradeableValue;

namespace {

// The save system is added in the constructor body, before any value is set up against the store.
struct UpgradeableValueTest : ::testing::Test {
    engine::Engine engine;
    UpgradeableValueTest() { engine.AddSystem<engine::SaveFile>(engine, ":memory:"); }
};

TEST_F(UpgradeableValueTest, ValuesAndPricesByLevel) {
    UpgradeableValue v;  // the defaults: endless, 20 prices
    v.id = "Spawn";
    v.Setup("Level");
    struct Row {
        int level;
        float value;
        int price;
    };
    const Row rows[] = {
        {1, 2.0f, 20}, {2, 2.5f, 40}, {20, 11.5f, 10000}, {21, 12.0f, 10100}, {25, 14.0f, 10500}};
    // Carried over from row to row, so the value climbs once from 1 to 25.
    int level = 1;
    for (const Row& r : rows) {
        while (level < r.level) {
            ASSERT_TRUE(v.TryUpgrade());
            ++level;
        }
        EXPECT_EQ(v.CurrentLevel(), r.level);
        // The value starts at 2 and grows by 0.5 per level: level 25 gives 2 + 24 * 0.5 = 14. Past
        // the 20 listed prices the price grows by 100 per level, so level 21 costs 10100.
        EXPECT_FLOAT_EQ(v.CurrentValue(), r.value) << r.level;
        EXPECT_EQ(v.CurrentUpgradePrice(), r.price) << r.level;
    }
    EXPECT_EQ(v.StoreKey(), "CurrentLevelKeySpawnLevel");
    EXPECT_EQ(engine::PreferenceStore::GetInt("CurrentLevelKeySpawnLevel", 0), 25);
}

TEST_F(UpgradeableValueTest, CapsAndHandlersSeeTheOldPrice) {
    UpgradeableValue v;
    v.endless = false;
    v.maxLevel = 10;
    v.Setup("Owner");
    std::vector<int> seenPrice;
    v.OnLevelChanged.Add([&](int) { seenPrice.push_back(v.CurrentUpgradePrice()); });
    for (int i = 1; i < 10; ++i) EXPECT_TRUE(v.TryUpgrade());
    EXPECT_EQ(v.CurrentLevel(), 10);
    EXPECT_FALSE(v.CanUpgrade());
    EXPECT_FALSE(v.TryUpgrade());
    EXPECT_EQ(v.CurrentLevel(), 10);
    ASSERT_EQ(seenPrice.size(), 9u);
    EXPECT_EQ(seenPrice[0], 20) << "the handler runs before the recompute";
    EXPECT_EQ(v.CurrentUpgradePrice(), 1760);

    v.maxLevel = 0;  // no cap, as if endless
    EXPECT_TRUE(v.CanUpgrade());

    // ResetData at level 1 raises nothing but still writes the level.
    UpgradeableValue w;
    w.id = "W";
    w.Setup("O");
    int raised = 0;
    w.OnLevelChanged.Add([&](int) { ++raised; });
    w.ResetData();
    EXPECT_EQ(raised, 0);
    // The fallback is -1, so reading 1 proves that the level was written.
    EXPECT_EQ(engine::PreferenceStore::GetInt("CurrentLevelKeyWO", -1), 1);
    w.TryUpgrade();
    w.ResetData();
    // One for the upgrade to level 2 and one for the reset back to 1.
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(w.CurrentLevel(), 1);
}

}  // namespace
