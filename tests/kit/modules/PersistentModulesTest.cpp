#include <gtest/gtest.h>

#include <vector>

#include "engine/save/SaveStore.h"
#include "kit/KitFixture.h"
#include "kit/modules/levels/LevelsManager.h"
#include "kit/modules/savevalue/SaveValueManager.h"
#include "kit/modules/savevalue/SaveValues.h"
#include "kit/modules/score/ScoreData.h"
#include "kit/modules/score/ScoreManager.h"
#include "kit/modules/wallet/Wallet.h"
#include "kit/modules/wallet/WalletsManager.h"

using namespace kit;
using engine::SaveStore;

namespace {

using WalletTest = KitFixture;

TEST_F(WalletTest, StartsFromSaveOrStartAmountClampedToMax) {
    Wallet w;
    w.walletID = "Money";
    w.Setup();
    EXPECT_EQ(w.CurrentAmount(), 10.0f);
    EXPECT_EQ(w.StoreKey(), "CurrentWalletValueMoney");

    SaveStore::SaveFloat("CurrentWalletValueMoney", 42.5f);
    w.Setup();
    EXPECT_EQ(w.CurrentAmount(), 42.5f);
    EXPECT_FALSE(w.HasChanged());

    // A saved value above max loads clamped.
    Wallet capped;
    capped.walletID = "Money";
    capped.hasMax = true;
    capped.max = 10;
    capped.Setup();
    EXPECT_EQ(capped.CurrentAmount(), 10.0f);
}

TEST_F(WalletTest, AddRaisesRecordsInOrderAndFloorsTheGameAmount) {
    Wallet w;
    w.Setup();  // 10
    std::vector<std::string> order;
    std::vector<Wallet::WalletModifyData> main, game;
    w.OnCurrentAmountChanged.Add([&](int v) { order.push_back("amount:" + std::to_string(v)); });
    w.OnWalletModified.Add([&](Wallet::WalletModifyData d) {
        main.push_back(d);
        order.push_back("modified");
    });
    w.OnCurrentGameAmountChanged.Add([&](int v) { order.push_back("game:" + std::to_string(v)); });
    w.OnCurrentGameAmountModified.Add([&](Wallet::WalletModifyData d) {
        game.push_back(d);
        order.push_back("gameModified");
    });
    EXPECT_EQ(w.Add(2.5f), 12);
    EXPECT_EQ(w.CurrentAmount(), 12.5f);
    EXPECT_EQ(w.CurrentGameAmount(), 2.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"amount:12", "modified", "game:2", "gameModified"}));
    EXPECT_EQ(main[0].CurrentAmount, 12.5f);
    EXPECT_EQ(main[0].ModifiedAmount, 2.5f);
    EXPECT_EQ(main[0].Operation, ModifyOperation::Add);
    EXPECT_EQ(game[0].CurrentAmount, 2.0f);
    EXPECT_EQ(game[0].ModifiedAmount, 2.5f);
    EXPECT_TRUE(w.HasChanged());

    // A negative add lowers both, never below 0.
    w.Add(-100.0f);
    EXPECT_EQ(w.CurrentAmount(), 0.0f);
    EXPECT_EQ(w.CurrentGameAmount(), 0.0f);
}

TEST_F(WalletTest, ClampingRemoveResetAndHas) {
    Wallet w;
    w.hasMax = true;
    w.max = 10;
    w.startAmount = 8;
    w.Setup();
    std::vector<Wallet::WalletModifyData> main;
    w.OnWalletModified.Add([&](Wallet::WalletModifyData d) { main.push_back(d); });
    w.Add(5);
    EXPECT_EQ(w.CurrentAmount(), 10.0f);
    EXPECT_EQ(main.back().ModifiedAmount, 5.0f) << "the record keeps the amount asked for";
    EXPECT_TRUE(w.Has(10));
    EXPECT_FALSE(w.Has(11));

    // A request above max while at max stores max again and raises the event with it.
    int raised = 0;
    w.OnCurrentAmountChanged.Add([&](int) { ++raised; });
    w.Add(5);
    EXPECT_EQ(raised, 1);

    Wallet poor;
    poor.startAmount = 3;
    poor.Setup();
    int events = 0;
    poor.OnWalletModified.Add([&](Wallet::WalletModifyData) { ++events; });
    EXPECT_FALSE(poor.TryRemove(5, false));
    EXPECT_EQ(events, 0);
    EXPECT_EQ(poor.CurrentAmount(), 3.0f);
    EXPECT_TRUE(poor.TryRemove(5, true));
    EXPECT_EQ(poor.CurrentAmount(), 0.0f);

    std::vector<std::pair<Wallet::WalletModifyData, bool>> resets;  // (record, main?)
    poor.OnWalletModified.Add([&](Wallet::WalletModifyData d) { resets.push_back({d, true}); });
    poor.OnCurrentGameAmountModified.Add([&](Wallet::WalletModifyData d) { resets.push_back({d, false}); });
    poor.ResetWallet();
    ASSERT_EQ(resets.size(), 2u);
    EXPECT_TRUE(resets[0].second);
    EXPECT_EQ(resets[0].first.CurrentAmount, 3.0f);
    EXPECT_EQ(resets[0].first.Operation, ModifyOperation::Reset);
    EXPECT_FALSE(resets[1].second);
    EXPECT_EQ(resets[1].first.CurrentAmount, 0.0f);
}

TEST_F(WalletTest, ManagerLookupsSavesOnlyChangedListedWallets) {
    Wallet money, diamond, duplicate;
    money.walletID = "Money";
    diamond.walletID = "Diamond";
    duplicate.walletID = "Diamond";
    duplicate.startAmount = 99;
    auto* m = engine.CreateObject("Wallets")->AddComponent<WalletsManager>();
    m->money = &money;
    m->wallets = {&diamond, &duplicate};
    m->Setup(nullptr);
    EXPECT_EQ(WalletsManager::Instance(), m);
    Wallet* found = nullptr;
    ASSERT_TRUE(m->TryGetWallet("Diamond", found));
    EXPECT_EQ(found, &diamond) << "the first wallet with an identifier wins";
    EXPECT_EQ(duplicate.CurrentAmount(), 99.0f) << "both are set up";
    EXPECT_TRUE(m->TryGetWallet("Money", found));
    EXPECT_FALSE(m->TryGetWallet("Gold", found));
    EXPECT_EQ(found, nullptr);

    m->Save();
    EXPECT_FALSE(SaveStore::HasKey("CurrentWalletValueDiamond")) << "only loaded: nothing written";
    diamond.Add(1);
    money.Add(1);
    m->Save();
    EXPECT_EQ(SaveStore::LoadFloat("CurrentWalletValueDiamond", 0), 11.0f);
    EXPECT_FALSE(SaveStore::HasKey("CurrentWalletValueMoney"))
        << "the money wallet is saved only when listed";

    Wallet custom;
    custom.walletID = "Gold";
    m->AddCustomWallet(&custom);
    m->AddCustomWallet(&custom);
    EXPECT_EQ(m->GetAllWallets().size(), 3u);
}

using ScoreTest = KitFixture;

TEST_F(ScoreTest, AddRemoveSetAndBestScores) {
    ScoreData s;
    s.scoreID = "Main";
    SaveStore::SaveInt("BestScoreKeyMain", 12);
    s.Setup();
    EXPECT_EQ(s.BestScore(), 12);
    s.Add(10);
    std::vector<ScoreData::ScoreModifyData> mods;
    std::vector<int> bests;
    s.OnScoreModified.Add([&](ScoreData::ScoreModifyData d) { mods.push_back(d); });
    s.OnBestScoreChanged.Add([&](int b) { bests.push_back(b); });
    s.Add(5);
    EXPECT_EQ(s.CurrentScore(), 15);
    EXPECT_EQ(mods.back().BestScore, 12) << "the record carries the best before the update";
    EXPECT_EQ(bests, (std::vector<int>{15}));
    EXPECT_TRUE(s.HasBestScore());
    s.Add(0);
    EXPECT_FALSE(s.HasBestScore()) << "equal scores are no new best";

    s.Remove(30);
    EXPECT_EQ(s.CurrentScore(), 0);
    EXPECT_EQ(mods.back().ModifiedAmount, 30);
    EXPECT_EQ(mods.back().Operation, ModifyOperation::Remove);
    s.allowBelow0 = true;
    s.SetScore(10);
    s.Remove(15);
    EXPECT_EQ(s.CurrentScore(), -5);
    s.allowBelow0 = false;
    s.SetScore(-3);
    EXPECT_EQ(s.CurrentScore(), 0);
    EXPECT_EQ(mods.back().Operation, ModifyOperation::Reset);
    EXPECT_EQ(mods.back().ModifiedAmount, 0);

    // ResetScore at startAmount: no change event, still a modification.
    int changed = 0;
    s.OnScoreChanged.Add([&](int) { ++changed; });
    size_t before = mods.size();
    s.ResetScore();
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(mods.size(), before + 1);

    s.Save(false);
    EXPECT_EQ(SaveStore::LoadInt("BestScoreKeyMain", 0), 15);
}

TEST_F(ScoreTest, ManagerSetsUpResetsAndFindsListedScoresOnly) {
    ScoreData main, extra;
    main.scoreID = "Main";
    extra.scoreID = "Extra";
    extra.startAmount = 3;
    auto* m = engine.CreateObject("Scores")->AddComponent<ScoreManager>();
    m->mainScore = &main;
    m->scores = {&extra};
    m->Setup(nullptr);
    ScoreData* found = nullptr;
    EXPECT_FALSE(m->TryGetScoreData("Main", found)) << "the main score is not in the map";
    EXPECT_TRUE(m->TryGetScoreData("Extra", found));
    main.Add(7);
    extra.Add(7);
    m->ResetAllScores();
    EXPECT_EQ(main.CurrentScore(), 0);
    EXPECT_EQ(extra.CurrentScore(), 3);
    EXPECT_EQ(main.BestScore(), 7);
    m->Save();
    EXPECT_EQ(SaveStore::LoadInt("BestScoreKeyMain", 0), 7);
    EXPECT_EQ(SaveStore::LoadInt("BestScoreKeyExtra", 0), 10);
}

using LevelsTest = KitFixture;

TEST_F(LevelsTest, WinsWrapAroundAndSaveAtOnce) {
    struct Case {
        int levelsCount, wins, savedIndex, expectIndex, expectContinues;
    };
    const Case cases[] = {
        {10, 10, 0, 1, 11},  // a whole cycle from a fresh start
        {10, 8, 0, 9, 9},
        {1, 3, 0, 1, 4},    // one level: the index stays while the number grows
        {10, 1, 12, 1, 2},  // a saved index past the count loads as is; the next win wraps
    };
    for (const Case& c : cases) {
        SaveStore::DeleteKey(LevelsManager::CurrentLevelIndexStoreKey);
        SaveStore::DeleteKey(LevelsManager::CurrentContinuesLevelIndexStoreKey);
        if (c.savedIndex) SaveStore::SaveInt(LevelsManager::CurrentLevelIndexStoreKey, c.savedIndex);
        auto* m = engine.CreateObject("Levels")->AddComponent<LevelsManager>();
        m->levelsCount = c.levelsCount;
        m->Setup(nullptr);
        if (!c.savedIndex) {
            EXPECT_EQ(m->CurrentLevelIndex(), 1);
            EXPECT_EQ(m->NextLevelIndex(), 2);
        }
        for (int i = 0; i < c.wins; ++i) m->WinCurrentLevel();
        EXPECT_EQ(m->CurrentLevelIndex(), c.expectIndex) << c.levelsCount << " " << c.wins;
        EXPECT_EQ(m->CurrentContinuesLevelIndex(), c.expectContinues);
        EXPECT_EQ(SaveStore::LoadInt("CurrentLevelIndexStoreKey", -1), c.expectIndex) << "saved at once";
        EXPECT_EQ(SaveStore::LoadInt("CurrentContinuesLevelIndexStoreKey", -1), c.expectContinues);
        EXPECT_FALSE(save->HasPendingWrites()) << "a win is committed at once";
        engine.DestroyImmediate(&m->gameObject());
    }
}

TEST_F(LevelsTest, LastLevelNamesTheLevelBeyondTheCycle) {
    SaveStore::SaveInt("CurrentLevelIndexStoreKey", 10);
    auto* m = engine.CreateObject("Levels")->AddComponent<LevelsManager>();
    m->Setup(nullptr);
    EXPECT_EQ(m->NextLevelIndex(), 11);
    SaveStore::SaveInt("CurrentLevelIndexStoreKey", 77);
    m->Save();  // nothing changed since Setup: nothing written
    EXPECT_EQ(SaveStore::LoadInt("CurrentLevelIndexStoreKey", 0), 77);
}

using SaveValueTest = KitFixture;

TEST_F(SaveValueTest, DefaultsClampingEventsAndKeys) {
    SaveValueBool music;
    music.itemID = "Music";
    SaveValueFloat volume;
    volume.itemID = "Volume";
    SaveValueInt count;
    count.itemID = "Count";
    SaveStore::SaveFloat("SaveItemKeyFloatVolume", 3.0f);
    std::vector<bool> heard;
    music.OnValueChanged.Add([&](bool v) { heard.push_back(v); });

    auto* m = engine.CreateObject("Values")->AddComponent<SaveValueManager>();
    m->saveValues = {&music, &volume, &count};
    m->Setup(nullptr);
    EXPECT_TRUE(music.CurrentValue());
    EXPECT_EQ(heard, (std::vector<bool>{true})) << "Setup raises the loaded value";
    EXPECT_EQ(volume.CurrentValue(), 1.0f) << "saved 3 clamps to the upper bound";
    EXPECT_EQ(count.CurrentValue(), 5);

    music.SetValue(true);
    EXPECT_EQ(heard.size(), 2u) << "setting the same value still notifies";
    music.Toggle();
    music.Toggle();
    EXPECT_TRUE(music.CurrentValue());
    count.SetValue(99);
    EXPECT_EQ(count.CurrentValue(), 10);
    m->Save();
    EXPECT_TRUE(SaveStore::LoadBool("SaveItemKeyBoolMusic", false));
    EXPECT_TRUE(SaveStore::HasKey("SaveItemKeyBoolMusic"));
    EXPECT_EQ(SaveStore::LoadInt("SaveItemKeyIntCount", 0), 10);
    EXPECT_FALSE(SaveStore::HasKey("SaveItemKeyFloatVolume") &&
                 SaveStore::LoadFloat("SaveItemKeyFloatVolume", 0) != 3.0f)
        << "an unchanged value is not rewritten";
}

}  // namespace
