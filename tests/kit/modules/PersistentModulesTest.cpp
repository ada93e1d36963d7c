/*
 * Checks that wallets, scores, levels and saved values load, change, report and save their state
 * correctly, working on the modules directly and not through menus. A typical test puts a value in
 * SaveStore, calls Setup to load it, changes the module, saves and reads the store back by key.
 * The store is shared by all modules and by the rounds of a loop, so rounds delete or overwrite
 * the keys they depend on. The last two tests apply common rules across module types: a save
 * writes only after a change, and listeners see the new value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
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

// With nothing saved, the wallet takes its default start amount of 10. The key is a fixed prefix
// followed by the wallet's identifier.
TEST_F(WalletTest, StartsFromSaveOrStartAmountClampedToMax) {
    Wallet w;
    w.walletID = "Money";
    w.Setup();
    EXPECT_EQ(w.CurrentAmount(), 10.0f);
    EXPECT_EQ(w.StoreKey(), "CurrentWalletValueMoney");

    SaveStore::SaveFloat("CurrentWalletValueMoney", 42.5f);
    // Leaves an unsaved change, 11 in memory against 42.5 in the store. The second Setup must drop
    // it and clear the changed flag, or the next save would write for no reason.
    w.Add(1.0f);
    int changes = 0;
    w.OnCurrentAmountChanged.Add([&](int) { ++changes; });
    w.Setup();
    EXPECT_EQ(w.CurrentAmount(), 42.5f);
    EXPECT_FALSE(w.HasChanged()) << "a loaded amount is not written back";
    EXPECT_EQ(changes, 1);
    w.Setup();
    EXPECT_EQ(changes, 1) << "loading the amount already held raises nothing";

    // A saved value above max loads clamped.
    Wallet capped;
    // The store still holds 42.5 from above, so this wallet loads 42.5 and cuts it to its max of
    // 10. The limit has to be set before Setup, which applies it.
    capped.walletID = "Money";
    capped.hasMax = true;
    capped.max = 10;
    capped.Setup();
    EXPECT_EQ(capped.CurrentAmount(), 10.0f);
}

TEST_F(WalletTest, ANegativeSavedAmountIsPutRightOnceWithOneLine) {
    SaveStore::SaveFloat("CurrentWalletValueDiamond", -25.0f);
    // Two starts of the game: the first finds -25, corrects it to 0 in memory and in the store and
    // logs one line; the second finds 0 and stays silent.
    for (int start = 0; start < 2; ++start) {
        engine::LogCapture log;
        Wallet w;
        w.walletID = "Diamond";
        w.Setup();
        EXPECT_EQ(w.CurrentAmount(), 0.0f);
        EXPECT_EQ(log.Count("Wallet Diamond: the saved amount"), start == 0 ? 1 : 0) << "start " << start;
        // The fallback of -1 tells a missing key from a stored 0.
        EXPECT_EQ(SaveStore::LoadFloat("CurrentWalletValueDiamond", -1.0f), 0.0f) << "saved put right";
        w.Add(5.0f);
        EXPECT_EQ(w.CurrentAmount(), 5.0f) << "gains count from 0, not from the debt";
        // The next round must begin from a stored 0, whatever became of the gain of 5 above.
        SaveStore::SaveFloat("CurrentWalletValueDiamond", 0.0f);
    }
}

// A change raises four events, and their order is part of what listeners can rely on: first the
// wallet's amount and record, then the amount of the current game and its record.
TEST_F(WalletTest, AddRaisesRecordsInOrderAndFloorsTheGameAmount) {
    Wallet w;
    w.Setup();  // 10
    std::vector<std::string> order;
    // One list holds the records of the balance, the other those of what was gained in this game.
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
    // The balance keeps its fraction at 12.5, while the return value and the integer events carry
    // 12.
    EXPECT_EQ(w.Add(2.5f), 12);
    EXPECT_EQ(w.CurrentAmount(), 12.5f);
    // The game amount is floored when it is stored: 0 + 2.5 becomes 2, so fractions do not build
    // up over several gains.
    EXPECT_EQ(w.CurrentGameAmount(), 2.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"amount:12", "modified", "game:2", "gameModified"}));
    EXPECT_EQ(main[0].CurrentAmount, 12.5f);
    EXPECT_EQ(main[0].ModifiedAmount, 2.5f);
    EXPECT_EQ(main[0].Operation, ModifyOperation::Add);
    EXPECT_EQ(game[0].CurrentAmount, 2.0f);
    // The record still names the 2.5 that was asked for, although the game amount rose by only 2.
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
    // 8 + 5 would be 13 and stops at the max of 10. Listeners that need the real gain cannot take
    // it from ModifiedAmount, which stays 5.
    w.Add(5);
    EXPECT_EQ(w.CurrentAmount(), 10.0f);
    EXPECT_EQ(main.back().ModifiedAmount, 5.0f) << "the record keeps the amount asked for";
    EXPECT_TRUE(w.Has(10));
    EXPECT_FALSE(w.Has(11));

    // A request above max while at max stores max again and raises the event with it.
    int raised = 0;
    // Unlike a Setup that loads the amount already held, this raises the change event even though
    // the balance is 10 before and after.
    w.OnCurrentAmountChanged.Add([&](int) { ++raised; });
    w.Add(5);
    EXPECT_EQ(raised, 1);

    Wallet poor;
    poor.startAmount = 3;
    poor.Setup();
    int events = 0;
    poor.OnWalletModified.Add([&](Wallet::WalletModifyData) { ++events; });
    // With false as the second argument a removal is all or nothing: asking for 5 or 4 out of 3
    // changes nothing and raises no event.
    EXPECT_FALSE(poor.TryRemove(5, false));
    EXPECT_FALSE(poor.TryRemove(4, false));
    EXPECT_EQ(events, 0);
    EXPECT_EQ(poor.CurrentAmount(), 3.0f);
    EXPECT_TRUE(poor.TryRemove(3, false)) << "the whole balance can be spent";
    EXPECT_EQ(poor.CurrentAmount(), 0.0f);
    EXPECT_EQ(events, 1);
    poor.Add(3.0f);
    // With true, the removal takes what there is: 3 - 5 ends at 0 and still counts as done.
    EXPECT_TRUE(poor.TryRemove(5, true));
    EXPECT_EQ(poor.CurrentAmount(), 0.0f);

    // Both kinds of record go into one list, with a flag for the source, so that their relative
    // order can be checked.
    std::vector<std::pair<Wallet::WalletModifyData, bool>> resets;  // (record, main?)
    poor.OnWalletModified.Add([&](Wallet::WalletModifyData d) { resets.push_back({d, true}); });
    poor.OnCurrentGameAmountModified.Add([&](Wallet::WalletModifyData d) { resets.push_back({d, false}); });
    // The balance goes from 0 back to the start amount of 3 and the game amount to 0. The wallet's
    // own record comes first.
    poor.ResetWallet();
    ASSERT_EQ(resets.size(), 2u);
    EXPECT_TRUE(resets[0].second);
    EXPECT_EQ(resets[0].first.CurrentAmount, 3.0f);
    EXPECT_EQ(resets[0].first.Operation, ModifyOperation::Reset);
    EXPECT_FALSE(resets[1].second);
    EXPECT_EQ(resets[1].first.CurrentAmount, 0.0f);
}

// Follows one wallet through gains, spending and a reset, saving in between, and checks that the
// store matches the balance each time.
TEST_F(WalletTest, SpendingAndResettingAreSavedAndLowerTheGameAmount) {
    Wallet w;
    w.walletID = "Money";
    w.startAmount = 10;
    w.Setup();
    w.Add(20.0f);  // 30, game 20
    w.Save(false);
    EXPECT_FALSE(w.HasChanged());
    w.Save(false);
    // 30 - 25 leaves 5. The game amount would be 20 - 25 = -5 and stops at 0.
    ASSERT_TRUE(w.TryRemove(25, false));
    EXPECT_EQ(w.CurrentGameAmount(), 0.0f) << "never below 0";
    // Removing 0 succeeds and must not clear the changed flag left by the spending before it, or
    // the 5 would never reach the store.
    ASSERT_TRUE(w.TryRemove(0, false));
    EXPECT_TRUE(w.HasChanged());
    w.Save(false);
    EXPECT_EQ(SaveStore::LoadFloat("CurrentWalletValueMoney", -1), 5.0f) << "what was spent is saved";
    w.Add(4.0f);  // game 4
    // The balance is 9 and the game amount 4 before this, so 6 and 1 remain: spending takes from
    // both.
    ASSERT_TRUE(w.TryRemove(3, false));
    EXPECT_EQ(w.CurrentGameAmount(), 1.0f);
    w.Save(false);
    w.ResetWallet();
    w.Save(false);
    EXPECT_EQ(SaveStore::LoadFloat("CurrentWalletValueMoney", -1), 10.0f)
        << "a reset writes the start amount";
    // Puts another value in the store behind the wallet's back. The wallet has no unsaved change,
    // so a plain save would leave 77; the forced one writes its 10.
    SaveStore::SaveFloat("CurrentWalletValueMoney", 77.0f);
    w.Save(true);
    EXPECT_EQ(SaveStore::LoadFloat("CurrentWalletValueMoney", -1), 10.0f) << "forced: written unchanged";
}

// The balance is a float but events and return values are int32_t, so both the addition and the
// conversion need limits.
TEST_F(WalletTest, AmountsThatAreNoNumberOrPastTheIntegerRangeStayDefined) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float start, add;
        float expectAmount;
        int32_t expectReturn;
    };
    // In the third case 1e9 + 3e9 = 4e9 fits a float but is above 2147483647, so the balance holds
    // 4e9 while the integer form stops at INT32_MAX.
    const Case cases[] = {
        {"NaN is refused", 10.0f, std::nanf(""), 10.0f, 10},
        {"infinity stops at the largest float", 10.0f, inf, std::numeric_limits<float>::max(), INT32_MAX},
        {"past the integer range", 1e9f, 3e9f, 4e9f, INT32_MAX},
        {"minus infinity leaves 0", 10.0f, -inf, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The forced save of the previous round left an amount that Setup would load in place of
        // this case's start amount.
        SaveStore::DeleteKey("CurrentWalletValueMoney");
        Wallet w;
        w.walletID = "Money";
        w.startAmount = c.start;
        w.Setup();
        std::vector<int32_t> truncated;
        w.OnCurrentAmountChanged.Add([&](int32_t v) { truncated.push_back(v); });
        EXPECT_EQ(w.Add(c.add), c.expectReturn);
        EXPECT_EQ(w.CurrentAmount(), c.expectAmount);
        EXPECT_TRUE(std::isfinite(w.CurrentGameAmount()));
        // Checks the values of the events that were raised without asking for their number, so a
        // refused NaN may raise none.
        for (int32_t v : truncated) EXPECT_EQ(v, c.expectReturn);
        // Forced, because a refused amount changes nothing and a plain save would then write
        // nothing to compare.
        w.Save(true);
        EXPECT_EQ(SaveStore::LoadFloat("CurrentWalletValueMoney", -1.0f), c.expectAmount) << "saved as held";
    }
}

TEST_F(WalletTest, ManagerLookupsSavesOnlyChangedListedWallets) {
    Wallet money, diamond, duplicate;
    money.walletID = "Money";
    diamond.walletID = "Diamond";
    // The same identifier on purpose: lookups must find the first wallet, and both share one store
    // key.
    duplicate.walletID = "Diamond";
    duplicate.startAmount = 99;
    auto* m = engine.CreateObject("Wallets")->AddComponent<WalletsManager>();
    // The money wallet has its own field and is left out of the list. Setup and TryGetWallet cover
    // it, but Save and ResetAllWallets go by the list.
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
    // A failed lookup also sets the pointer to null, so a result from an earlier call does not
    // linger.
    EXPECT_EQ(found, nullptr);

    m->Save();
    EXPECT_FALSE(SaveStore::HasKey("CurrentWalletValueDiamond")) << "only loaded: nothing written";
    diamond.Add(1);
    money.Add(1);
    m->Save();
    // Diamond is 10 + 1 = 11. The duplicate is unchanged and so does not write its 99 over the
    // shared key.
    EXPECT_EQ(SaveStore::LoadFloat("CurrentWalletValueDiamond", 0), 11.0f);
    EXPECT_FALSE(SaveStore::HasKey("CurrentWalletValueMoney"))
        << "the money wallet is saved only when listed";

    Wallet custom;
    custom.walletID = "Gold";
    SaveStore::SaveFloat("CurrentWalletValueGold", 4.0f);
    m->AddCustomWallet(&custom);
    // Adding the same wallet twice must not list it twice: diamond, duplicate and custom make 3.
    m->AddCustomWallet(&custom);
    EXPECT_EQ(m->GetAllWallets().size(), 3u);
    EXPECT_EQ(custom.CurrentAmount(), 4.0f) << "a custom wallet is loaded when added";

    m->ResetAllWallets();
    EXPECT_EQ(diamond.CurrentAmount(), 10.0f);
    EXPECT_EQ(custom.CurrentAmount(), 10.0f);
    EXPECT_EQ(money.CurrentAmount(), 11.0f) << "the money wallet is not in the list";
}

using ScoreTest = KitFixture;

// Carries one score through gains, losses and resets; each step starts from the numbers the step
// before left.
TEST_F(ScoreTest, AddRemoveSetAndBestScores) {
    ScoreData s;
    s.scoreID = "Main";
    SaveStore::SaveInt("BestScoreKeyMain", 12);
    s.Setup();
    EXPECT_EQ(s.BestScore(), 12);
    // 10 stays below the saved best of 12, so the next gain, to 15, is the one that sets a new
    // best.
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
    // The flag describes the latest change and not the whole game: 15 against a best of 15 turns
    // it off again.
    s.Add(0);
    EXPECT_FALSE(s.HasBestScore()) << "equal scores are no new best";

    // 15 - (-5) = 20, a rise through Remove, so the best score has to be checked on this path too.
    s.Remove(-5);
    EXPECT_EQ(s.BestScore(), 20) << "removing a negative amount can raise the best score";
    EXPECT_TRUE(s.HasBestScore());
    // 20 - 30 stops at 0 while negative scores are not allowed. The record keeps the 30 that was
    // asked for.
    s.Remove(30);
    EXPECT_EQ(s.CurrentScore(), 0);
    EXPECT_EQ(mods.back().ModifiedAmount, 30);
    EXPECT_EQ(mods.back().Operation, ModifyOperation::Remove);
    s.allowBelow0 = true;
    s.SetScore(10);
    s.Remove(15);
    EXPECT_EQ(s.CurrentScore(), -5);
    s.allowBelow0 = false;
    // The limit at 0 holds for a direct set as well: -3 becomes 0. A set is recorded as a Reset
    // with amount 0, not -3.
    s.SetScore(-3);
    EXPECT_EQ(s.CurrentScore(), 0);
    EXPECT_EQ(mods.back().Operation, ModifyOperation::Reset);
    EXPECT_EQ(mods.back().ModifiedAmount, 0);

    // ResetScore at startAmount: no change event, still a modification.
    int changed = 0;
    s.OnScoreChanged.Add([&](int) { ++changed; });
    size_t before = mods.size();
    // The score is already at its start amount of 0, so listeners of the score hear nothing while
    // listeners of modifications still get a record.
    s.ResetScore();
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(mods.size(), before + 1);

    s.Save(false);
    EXPECT_EQ(SaveStore::LoadInt("BestScoreKeyMain", 0), 20);

    s.SetScore(30);
    EXPECT_TRUE(s.HasBestScore());
    // Clears the score, the best score and the flag together, whereas ResetBestScore below leaves
    // the current score of 4 alone.
    s.ResetCompletely();
    EXPECT_FALSE(s.HasBestScore());
    EXPECT_EQ(s.BestScore(), 0);
    EXPECT_EQ(s.CurrentScore(), 0);
    s.SetScore(4);
    s.ResetBestScore();
    EXPECT_EQ(s.BestScore(), 0);
    EXPECT_EQ(s.CurrentScore(), 4) << "only the best score goes back";
    EXPECT_FALSE(s.HasBestScore());
}

// Sums past either end of int32_t must stop at that end, since signed overflow is undefined in C++
// and could turn a huge score into a negative one.
TEST_F(ScoreTest, ScoresStopAtTheIntegerRange) {
    struct Case {
        const char* name;
        bool allowBelow0;
        int32_t start;
        bool add;
        int32_t amount, expect;
    };
    // The third case cannot be done by negating the amount, as -INT32_MIN does not fit an int32_t:
    // 5 + 2147483648 is past the top and gives INT32_MAX. In the last, -10 - 2147483647 falls
    // below the lowest integer.
    const Case cases[] = {
        {"add past the top", false, INT32_MAX - 5, true, 10, INT32_MAX},
        {"remove a negative past the top", false, INT32_MAX, false, -1, INT32_MAX},
        {"remove the lowest integer", true, 5, false, INT32_MIN, INT32_MAX},
        {"add past the bottom", true, INT32_MIN + 5, true, -10, INT32_MIN},
        {"remove past the bottom", true, -10, false, INT32_MAX, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreData s;
        // Set before SetScore, or the negative starting scores of the last two cases would be
        // raised to 0.
        s.allowBelow0 = c.allowBelow0;
        s.Setup();
        s.SetScore(c.start);
        if (c.add)
            s.Add(c.amount);
        else
            s.Remove(c.amount);
        EXPECT_EQ(s.CurrentScore(), c.expect);
    }
}

TEST_F(ScoreTest, ManagerSetsUpResetsAndFindsListedScoresOnly) {
    ScoreData main, extra;
    main.scoreID = "Main";
    extra.scoreID = "Extra";
    extra.startAmount = 3;
    auto* m = engine.CreateObject("Scores")->AddComponent<ScoreManager>();
    // The main score has its own field and stays out of the lookup map, yet the manager still sets
    // it up, resets it and saves it. The wallet manager differs here: it neither resets nor saves
    // a money wallet that is not listed.
    m->mainScore = &main;
    m->scores = {&extra};
    m->Setup(nullptr);
    ScoreData* found = nullptr;
    EXPECT_FALSE(m->TryGetScoreData("Main", found)) << "the main score is not in the map";
    EXPECT_TRUE(m->TryGetScoreData("Extra", found));
    main.Add(7);
    // 3 + 7 = 10 becomes the best score of extra. The reset below takes its score back to 3, and
    // the best of 10 is what gets saved.
    extra.Add(7);
    m->ResetAllScores();
    EXPECT_EQ(main.CurrentScore(), 0);
    EXPECT_EQ(extra.CurrentScore(), 3);
    EXPECT_EQ(main.BestScore(), 7);
    m->Save();
    EXPECT_EQ(SaveStore::LoadInt("BestScoreKeyMain", 0), 7);
    EXPECT_EQ(SaveStore::LoadInt("BestScoreKeyExtra", 0), 10);

    ScoreData custom;
    custom.scoreID = "Custom";
    m->AddCustomScore(&custom);
    m->AddCustomScore(&custom);
    // The list holds extra and custom; the main score is not counted.
    EXPECT_EQ(m->GetAllScores().size(), 2u) << "registered once";
}

using LevelsTest = KitFixture;

// Each win moves the level index one on, back to 1 after the last level, while the running number
// goes on growing. Both must reach the store without a call to Save.
TEST_F(LevelsTest, WinsWrapAroundAndSaveAtOnce) {
    struct Case {
        int levelsCount, wins, savedIndex, expectIndex, expectContinues;
    };
    // The first case goes from 1 to 10 and back to 1 in ten wins while the running number reaches
    // 1 + 10 = 11. A savedIndex of 0 stands for no saved progress.
    const Case cases[] = {
        {10, 10, 0, 1, 11},  // a whole cycle from a fresh start
        {10, 8, 0, 9, 9},
        {1, 3, 0, 1, 4},    // one level: the index stays while the number grows
        {10, 1, 12, 2, 2},  // a saved index past the count is put right to 1 before the win
    };
    for (const Case& c : cases) {
        // Wins save at once, so the progress of the previous case is in the store and has to go
        // first.
        SaveStore::DeleteKey(LevelsManager::CurrentLevelIndexStoreKey);
        SaveStore::DeleteKey(LevelsManager::CurrentContinuesLevelIndexStoreKey);
        if (c.savedIndex) SaveStore::SaveInt(LevelsManager::CurrentLevelIndexStoreKey, c.savedIndex);
        auto* m = engine.CreateObject("Levels")->AddComponent<LevelsManager>();
        // The count must be in place before Setup, which judges the saved index by it: 12 is past
        // 10 and becomes 1.
        m->levelsCount = c.levelsCount;
        m->Setup(nullptr);
        if (!c.savedIndex) {
            EXPECT_EQ(m->CurrentLevelIndex(), 1);
            // The next index is not wrapped: it is 2 even in the case with a single level.
            EXPECT_EQ(m->NextLevelIndex(), 2);
        }
        for (int i = 0; i < c.wins; ++i) m->WinCurrentLevel();
        EXPECT_EQ(m->CurrentLevelIndex(), c.expectIndex) << c.levelsCount << " " << c.wins;
        EXPECT_EQ(m->CurrentContinuesLevelIndex(), c.expectContinues);
        // The keys are spelled out here instead of using the constants, so a change to a
        // constant's text, which would lose the progress players have saved, fails the test.
        EXPECT_EQ(SaveStore::LoadInt("CurrentLevelIndexStoreKey", -1), c.expectIndex) << "saved at once";
        EXPECT_EQ(SaveStore::LoadInt("CurrentContinuesLevelIndexStoreKey", -1), c.expectContinues);
        EXPECT_FALSE(save->HasPendingWrites()) << "a win is committed at once";
        engine.DestroyImmediate(&m->gameObject());
    }
}

// Progress that cannot be played is put right when loaded, with one line, and saved so: the next start
// loads it as it is and says nothing, and wins go on from there.
TEST_F(LevelsTest, ProgressThatCannotBePlayedIsPutRightOnceWithOneLine) {
    struct Case {
        const char* name;
        // Floats let one table serve both ways of saving. The lowest integer is a power of two and
        // survives the conversion exactly.
        float index, running;  // as saved
        bool asFloat;
        int expectIndex, expectRunning;
    } cases[] = {
        {"index below 1", -5, 7, false, 1, 7},
        {"index 0 and running 0", 0, 0, false, 1, 1},
        {"the lowest integer", -2147483648.0f, -2147483648.0f, false, 1, 1},
        {"index past the count", 12, 30, false, 1, 30},
        {"running number below the level", 4, -3, false, 4, 4},
        {"saved as floats", 3.7f, 13.2f, true, 3, 13},
        {"a float below 1", -0.5f, 2, true, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Progress may be in the store as floats. Loading drops the fraction, 3.7 to 3 and 13.2 to
        // 13; -0.5 becomes 0, which is below the first level and so turns into 1.
        if (c.asFloat) {
            SaveStore::SaveFloat(LevelsManager::CurrentLevelIndexStoreKey, c.index);
            SaveStore::SaveFloat(LevelsManager::CurrentContinuesLevelIndexStoreKey, c.running);
        } else {
            SaveStore::SaveInt(LevelsManager::CurrentLevelIndexStoreKey, static_cast<int>(c.index));
            SaveStore::SaveInt(LevelsManager::CurrentContinuesLevelIndexStoreKey,
                               static_cast<int>(c.running));
        }
        // The first start corrects and logs; the second loads the corrected integers and must find
        // nothing to say.
        for (int start = 0; start < 2; ++start) {
            // The capture begins before Setup, because the line is written while loading.
            engine::LogCapture log;
            auto* m = engine.CreateObject("Levels")->AddComponent<LevelsManager>();
            m->Setup(nullptr);
            EXPECT_EQ(m->CurrentLevelIndex(), c.expectIndex);
            EXPECT_EQ(m->CurrentContinuesLevelIndex(), c.expectRunning);
            EXPECT_EQ(log.Count("saved progress put right"), start == 0 ? 1 : 0) << "start " << start;
            EXPECT_EQ(SaveStore::LoadInt(LevelsManager::CurrentLevelIndexStoreKey, 0), c.expectIndex);
            EXPECT_EQ(SaveStore::LoadInt(LevelsManager::CurrentContinuesLevelIndexStoreKey, 0),
                      c.expectRunning);
            engine.DestroyImmediate(&m->gameObject());
        }
        // A third start, for the win. The highest corrected index is 4, so the win does not wrap
        // and the result is simply one more.
        auto* m = engine.CreateObject("Levels")->AddComponent<LevelsManager>();
        m->Setup(nullptr);
        m->WinCurrentLevel();
        EXPECT_EQ(m->CurrentLevelIndex(), c.expectIndex + 1) << "a win moves on from the level put right";
        engine.DestroyImmediate(&m->gameObject());
    }
}

// The count of the cycle follows the levels there are: a count past the list would replay level 1
// for the missing levels, one short of it would never reach the last levels.
TEST_F(LevelsTest, TheCycleIsTheLevelsTheLevelManagerHas) {
    struct Case {
        int levelsCount, savedIndex, expectIndex;
    } cases[] = {{20, 15, 1}, {3, 2, 2}, {10, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelsCount);
        SaveStore::SaveInt(LevelsManager::CurrentLevelIndexStoreKey, c.savedIndex);
        auto* m = engine.CreateObject("Levels")->AddComponent<LevelsManager>();
        m->levelsCount = c.levelsCount;
        m->Setup(nullptr);
        // Started after Setup, so that the count below covers only what matching the level count
        // logs.
        engine::LogCapture log;
        m->MatchLevelCount(10, "LevelManager \"Level Manager\"");
        EXPECT_EQ(m->levelsCount, 10);
        EXPECT_EQ(m->CurrentLevelIndex(), c.expectIndex);
        EXPECT_EQ(log.Count("is not the 10 levels of LevelManager \"Level Manager\""),
                  c.levelsCount == 10 ? 0 : 1);
        std::vector<int> played;
        // Ten wins go once round the cycle from any start: from 4 they play 4 to 10 and then 1 to
        // 3. The list is sorted below because only completeness matters.
        for (int i = 0; i < 10; ++i) {
            played.push_back(m->CurrentLevelIndex());
            m->WinCurrentLevel();
        }
        std::sort(played.begin(), played.end());
        EXPECT_EQ(played, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}))
            << "ten wins play each level once";
        engine.DestroyImmediate(&m->gameObject());
    }
}

// The running number has no cycle to wrap in, so at INT32_MAX it stays there. The index is
// corrected and moves on as usual.
TEST_F(LevelsTest, CountersSavedAtTheIntegerLimitStayInRange) {
    SaveStore::SaveInt(LevelsManager::CurrentLevelIndexStoreKey, INT32_MAX);
    SaveStore::SaveInt(LevelsManager::CurrentContinuesLevelIndexStoreKey, INT32_MAX);
    auto* m = engine.CreateObject("Levels")->AddComponent<LevelsManager>();
    m->Setup(nullptr);
    EXPECT_EQ(m->CurrentLevelIndex(), 1) << "past the count: put right to the first level";
    EXPECT_EQ(m->NextContinuesLevelIndex(), INT32_MAX);
    m->WinCurrentLevel();
    EXPECT_EQ(m->CurrentLevelIndex(), 2);
    EXPECT_EQ(m->CurrentContinuesLevelIndex(), INT32_MAX);
}

TEST_F(LevelsTest, LastLevelNamesTheLevelBeyondTheCycle) {
    SaveStore::SaveInt("CurrentLevelIndexStoreKey", 10);
    auto* m = engine.CreateObject("Levels")->AddComponent<LevelsManager>();
    m->Setup(nullptr);
    // At level 10 the next index is 11 and not 1; wrapping happens when the level is won.
    EXPECT_EQ(m->NextLevelIndex(), 11);
    // A marker written behind the module's back: an unneeded save would put 10 over it.
    SaveStore::SaveInt("CurrentLevelIndexStoreKey", 77);
    m->Save();  // nothing changed since Setup: nothing written
    EXPECT_EQ(SaveStore::LoadInt("CurrentLevelIndexStoreKey", 0), 77);
}

using SaveValueTest = KitFixture;

// Loading and setting both keep a value inside its bounds: here the float stays within 0 to 1, and
// the integer starts at 5 and stops at 10.
TEST_F(SaveValueTest, DefaultsClampingEventsAndKeys) {
    SaveValueBool music;
    music.itemID = "Music";
    SaveValueFloat volume;
    volume.itemID = "Volume";
    SaveValueInt count;
    count.itemID = "Count";
    SaveStore::SaveFloat("SaveItemKeyFloatVolume", 3.0f);
    std::vector<bool> heard;
    // Added before Setup so that the broadcast made while loading is heard too.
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
    volume.SetValue(-2.0f);
    EXPECT_EQ(volume.CurrentValue(), 0.0f);
    m->Save();
    // The fallback of false differs from the expected value, so true must come from the store.
    EXPECT_TRUE(SaveStore::LoadBool("SaveItemKeyBoolMusic", false));
    EXPECT_TRUE(SaveStore::HasKey("SaveItemKeyBoolMusic"));
    EXPECT_EQ(SaveStore::LoadInt("SaveItemKeyIntCount", 0), 10);
    EXPECT_EQ(SaveStore::LoadFloat("SaveItemKeyFloatVolume", 0), 0.0f);
    // Values unchanged since the last save are not rewritten.
    SaveStore::SaveInt("SaveItemKeyIntCount", 3);
    // The store now differs from what the modules hold, 10 and 0. If the next save wrote unchanged
    // values, these markers would be lost.
    SaveStore::SaveFloat("SaveItemKeyFloatVolume", 0.5f);
    m->Save();
    EXPECT_EQ(SaveStore::LoadInt("SaveItemKeyIntCount", 0), 3);
    EXPECT_EQ(SaveStore::LoadFloat("SaveItemKeyFloatVolume", 0), 0.5f);
}

// Every saved module writes only what changed since it was loaded or last saved. The key is taken out
// of the store behind the module's back: a save that writes puts it back.
using ModuleStateTest = KitFixture;

// Runs the same check on each module in a table, so a new saved module needs one more row with its
// key, its setup and save calls and its changes.
TEST_F(ModuleStateTest, EachModuleWritesAfterAChangeOnceAndNeverAfterALoad) {
    Wallet wallet;
    wallet.walletID = "Gems";
    ScoreData score;
    score.scoreID = "Main";
    SaveValueBool on;
    on.itemID = "On";
    SaveValueFloat number;
    number.itemID = "Number";
    SaveValueInt whole;
    whole.itemID = "Whole";
    auto* levels = engine.CreateObject("Levels")->AddComponent<LevelsManager>();
    struct Change {
        const char* name;
        std::function<void()> apply;
        // Whether a save after this step should write the key.
        bool changes;
    };
    struct Module {
        const char* name;
        std::string key;
        std::function<void()> setup, save;
        std::vector<Change> changes;
    };
    // A row lists what counts as a change. Setting a switch to the value it already has does, and
    // so does lowering a score whose best stays the same; a refused removal or a reset of the game
    // amount leaves the saved balance alone and does not.
    const Module modules[] = {
        {"wallet",
         "CurrentWalletValueGems",
         [&] { wallet.Setup(); },
         [&] { wallet.Save(false); },
         {{"add", [&] { wallet.Add(5.0f); }, true},
          {"remove", [&] { wallet.TryRemove(2, false); }, true},
          {"refused remove", [&] { wallet.TryRemove(1000, false); }, false},
          {"reset", [&] { wallet.ResetWallet(); }, true},
          {"game amount reset", [&] { wallet.ResetCurrentGameAmount(); }, false}}},
        {"score",
         "BestScoreKeyMain",
         [&] { score.Setup(); },
         [&] { score.Save(false); },
         {{"add", [&] { score.Add(5); }, true},
          {"remove", [&] { score.Remove(2); }, true},
          {"set", [&] { score.SetScore(1); }, true},
          {"reset", [&] { score.ResetScore(); }, true},
          {"reset best", [&] { score.ResetBestScore(); }, true},
          {"reset completely", [&] { score.ResetCompletely(); }, true}}},
        {"levels",
         LevelsManager::CurrentLevelIndexStoreKey,
         [&] { levels->Setup(nullptr); },
         [&] { levels->Save(); },
         {}},  // a win saves at once, below
        {"on/off",
         "SaveItemKeyBoolOn",
         [&] { on.Setup(); },
         [&] { on.Save(); },
         {{"set", [&] { on.SetValue(true); }, true}, {"toggle", [&] { on.Toggle(); }, true}}},
        {"number",
         "SaveItemKeyFloatNumber",
         [&] { number.Setup(); },
         [&] { number.Save(); },
         {{"set", [&] { number.SetValue(0.5f); }, true}}},
        {"whole number",
         "SaveItemKeyIntWhole",
         [&] { whole.Setup(); },
         [&] { whole.Save(); },
         {{"set", [&] { whole.SetValue(7); }, true}}},
    };
    for (const Module& m : modules) {
        SCOPED_TRACE(m.name);
        // A change made before loading is forgotten by the load.
        for (const Change& c : m.changes) c.apply();
        // Loading must clear the changed flag that the steps above set, or every start of the game
        // would end in a needless write.
        m.setup();
        SaveStore::DeleteKey(m.key);
        m.save();
        EXPECT_FALSE(SaveStore::HasKey(m.key)) << "nothing changed since the load";
        for (const Change& c : m.changes) {
            SCOPED_TRACE(c.name);
            c.apply();
            m.save();
            // With the key taken out beforehand, its presence shows whether this save wrote.
            EXPECT_EQ(SaveStore::HasKey(m.key), c.changes);
            // Deleted again so that a second save would show up: the first one must have cleared
            // the flag.
            SaveStore::DeleteKey(m.key);
            m.save();
            EXPECT_FALSE(SaveStore::HasKey(m.key)) << "written once per change";
        }
    }
    // Levels change by winning, and a win saves by itself, so the key must be there before Save is
    // called.
    levels->WinCurrentLevel();
    EXPECT_TRUE(SaveStore::HasKey(LevelsManager::CurrentLevelIndexStoreKey));
    SaveStore::DeleteKey(LevelsManager::CurrentLevelIndexStoreKey);
    levels->Save();
    EXPECT_FALSE(SaveStore::HasKey(LevelsManager::CurrentLevelIndexStoreKey))
        << "the win's save cleared the flag";
}

// A listener that reads a module during its broadcast sees the change already made.
TEST_F(ModuleStateTest, ListenersReadTheNewValueDuringEveryBroadcast) {
    // Listeners note the names of stale values here, and one check at the end reports them all
    // together.
    std::vector<std::string> stale;
    auto expect = [&](const char* what, bool fresh) {
        if (!fresh) stale.push_back(what);
    };
    Wallet wallet;
    wallet.Setup();
    wallet.OnCurrentAmountChanged.Add(
        [&](int32_t v) { expect("wallet amount", int32_t(wallet.CurrentAmount()) == v); });
    wallet.OnCurrentGameAmountChanged.Add(
        [&](int32_t v) { expect("wallet game amount", int32_t(wallet.CurrentGameAmount()) == v); });
    wallet.OnWalletModified.Add([&](Wallet::WalletModifyData d) {
        expect("wallet record", d.CurrentAmount == wallet.CurrentAmount());
    });
    wallet.OnCurrentGameAmountModified.Add([&](Wallet::WalletModifyData d) {
        expect("wallet game record", d.CurrentAmount == wallet.CurrentGameAmount());
    });
    // The three calls cover each way of changing a wallet: the balance goes 10, 17, 14, 10 and the
    // game amount 0, 7, 4, 0.
    wallet.Add(7.0f);
    wallet.TryRemove(3, false);
    wallet.ResetWallet();

    ScoreData score;
    score.Setup();
    score.OnScoreChanged.Add([&](int32_t v) { expect("current score", score.CurrentScore() == v); });
    std::vector<int32_t> recorded;
    score.OnScoreModified.Add([&](ScoreData::ScoreModifyData d) {
        recorded.push_back(d.CurrentScore);
        expect("score record", d.CurrentScore == score.CurrentScore());
    });
    int bestEvents = 0;
    score.OnBestScoreChanged.Add([&](int32_t v) {
        ++bestEvents;
        expect("best score", score.BestScore() == v);
        // The flag has to be set before the event goes out, so that a listener can already ask
        // whether this is a new best.
        expect("new best flag", score.HasBestScore());
    });
    // The score goes 4, 3, 9. Only 4 and 9 pass the best so far, which makes the two best-score
    // events expected below.
    score.Add(4);
    score.Remove(1);
    score.SetScore(9);
    EXPECT_EQ(bestEvents, 2);
    EXPECT_EQ(recorded, (std::vector<int32_t>{4, 3, 9})) << "each record carries the score after the change";

    SaveValueBool on;
    SaveValueFloat number;
    SaveValueInt whole;
    // These listeners are in place before Setup, so the broadcast of the loaded value is held to
    // the same rule as later changes.
    on.OnValueChanged.Add([&](bool v) { expect("on/off", on.CurrentValue() == v); });
    number.OnValueChanged.Add([&](float v) { expect("number", number.CurrentValue() == v); });
    whole.OnValueChanged.Add([&](int32_t v) { expect("whole number", whole.CurrentValue() == v); });
    on.Setup();
    number.Setup();
    whole.Setup();
    on.SetValue(false);
    number.SetValue(0.25f);
    whole.SetValue(3);
    EXPECT_TRUE(stale.empty()) << ::testing::PrintToString(stale);
}

}  // namespace
