/*
 * Buys gates for a level of two chunks and checks what each one costs, where it lands, when a
 * purchase is refused and which gates end up on the manager's list. The fixture builds the level,
 * then adds the manager, and runs one frame before a test begins. Tests buy by calling the manager
 * directly, several times in one frame if they like, or by pressing G, which needs frames to be
 * noticed. The wallet, the last message and the count of change events then show what a purchase
 * did.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/ShopWorld.h"
#include "game/gatesystem/FlexibleGate.h"
#include "game/gatesystem/GateSpawnPoint.h"

namespace {

using balltest::ShopWorld;
using engine::Vector3;
using game::FlexibleGate;

struct GatesManagerTest : ShopWorld {
    GatesManagerTest() {
        level = BuildLevel({5, 5});
        AddLevelManager(level);
        AddGatesManager();
        // Subscribed before the first frame, so a count of 4 after four purchases also shows that
        // this frame raised no change event.
        gates->OnGatesChanged.Add([this] { ++changes; });
        Step();
    }
    // Gives null for a refused purchase, after checking that the manager's answer and its out
    // parameter agree. It runs no frame, so two calls in a row are two purchases in the same
    // frame.
    FlexibleGate* Buy() {
        FlexibleGate* gate = nullptr;
        const bool bought = gates->SpawnNewFlexibleGate(gate);
        EXPECT_EQ(bought, gate != nullptr);
        return gate;
    }
    // Press and release each get their own frame, so the next call is a new key press rather than
    // a key still held.
    void PressG() {
        input->InjectKey("G", true);
        Step();
        input->InjectKey("G", false);
        Step();
    }
    Vector3 Point(size_t chunk, size_t i) const {
        return level->chunks[chunk]->gateSpawnPoints[i]->transform().Position();
    }
    game::Level* level = nullptr;
    int changes = 0;
};

TEST_F(GatesManagerTest, GatesCostMoreWithEachOneInAChunkAndTheNextChunkStartsFree) {
    SetMoney(1000.0f);
    std::vector<float> paid;
    for (int i = 0; i < 4; ++i) {
        const float before = money.CurrentAmount();
        ASSERT_NE(Buy(), nullptr) << i;
        paid.push_back(before - money.CurrentAmount());
    }
    // The prices are 50 times the square of the gates already there: 0, 50, 200, 450, then 800.
    // These four cost 700, and the 300 left are untouched by the free purchase in the second
    // chunk.
    EXPECT_EQ(paid, (std::vector<float>{0, 50, 200, 450}));
    EXPECT_EQ(gates->AllGates().size(), 4u);
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(gates->GetNextGatePrice(), 800);

    Complete(level->chunks[0]->chunkGoal);
    EXPECT_TRUE(gates->AllGates().empty()) << "counting starts again with the new chunk";
    EXPECT_EQ(gates->GetNextGatePrice(), 0);
    FlexibleGate* gate = Buy();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->transform().Position(), Point(1, 0)) << "placed in the chunk now current";
    EXPECT_FLOAT_EQ(money.CurrentAmount(), 300.0f);
}

TEST_F(GatesManagerTest, PastTheEndOfThePriceListTheLastPriceRepeats) {
    gates->gatesPrice = {0, 7};
    SetMoney(100.0f);
    for (int i = 0; i < 4; ++i) Buy();
    // One gate takes the 0 and the other three take 7 each, which leaves 79.
    EXPECT_FLOAT_EQ(money.CurrentAmount(), 100.0f - 7 * 3);
}

TEST_F(GatesManagerTest, SpawnPointsFillInOrderAndCountAsTakenAsSoonAsAGateIsOnThem) {
    SetMoney(1000.0f);
    // Two purchases in one frame: the first gate is still growing in when the second is placed.
    FlexibleGate* a = Buy();
    FlexibleGate* b = Buy();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->transform().Position(), Point(0, 0));
    EXPECT_EQ(b->transform().Position(), Point(0, 1));
    EXPECT_TRUE(a->IsInitialized() && b->IsInitialized()) << "registering sets a gate up";
    // Every point taken: a third gate goes onto one of them.
    FlexibleGate* c = Buy();
    ASSERT_NE(c, nullptr);
    const Vector3 p = c->transform().Position();
    EXPECT_TRUE(p == Point(0, 0) || p == Point(0, 1));
}

TEST_F(GatesManagerTest, AtTheLimitTheGKeyIsRefusedAndAPlayerShortOfMoneyHearsAboutTheMoneyFirst) {
    level->maxGatesInLevel = 3;
    // Exactly the first three prices, 0 + 50 + 200, so the limit is reached with an empty wallet.
    SetMoney(250.0f);
    for (int i = 0; i < 3; ++i) PressG();
    EXPECT_EQ(gates->AllGates().size(), 3u);
    EXPECT_TRUE(gates->HasReachedMaxGates());
    EXPECT_FLOAT_EQ(money.CurrentAmount(), 0.0f);
    TakeMessage();

    struct Case {
        float money;
        const char* message;
    } cases[] = {{450.0f, "Reached Max Gates in this Level"}, {449.0f, "No Enough Money!"}};
    // A fourth gate would cost 450. With 450 the player can pay and so hears about the limit; with
    // 449 the money check answers first, although the limit holds too.
    for (const Case& c : cases) {
        SetMoney(c.money);
        const size_t objects = engine.ObjectCount();
        PressG();
        EXPECT_EQ(TakeMessage(), c.message) << c.money;
        EXPECT_FLOAT_EQ(money.CurrentAmount(), c.money) << "nothing charged";
        EXPECT_EQ(engine.ObjectCount(), objects) << "no gate built";
        EXPECT_EQ(changes, 3);
    }
}

TEST_F(GatesManagerTest, OnlyGatesNobodySetUpRegisterThemselves) {
    FlexibleGate* authored = AddFlexibleGate({0, 2, 0}, 2.0f);  // set up as a level sets up its own
    FlexibleGate* loose = AddFlexibleGate({0, -2, 0}, 2.0f, false);
    Step();
    EXPECT_EQ(gates->AllGates(), (std::vector<FlexibleGate*>{loose}));
    EXPECT_TRUE(loose->IsInitialized());
    EXPECT_EQ(gates->GetNextGatePrice(), 50) << "the loose gate counts toward the price";
    gates->RegisterNewGate(loose);
    gates->RegisterNewGate(authored);
    EXPECT_EQ(gates->AllGates().size(), 2u) << "a gate is registered once";
}

TEST_F(GatesManagerTest, BoughtGatesTakeTheChunksTubeSetting) {
    // Set before the purchase, because the gate takes the setting over while it is being bought;
    // no frame runs before the checks.
    level->chunks[0]->useTube = false;
    SetMoney(100.0f);
    FlexibleGate* gate = Buy();
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(gate->hasTube);
    ASSERT_NE(gate->spawnPoint, nullptr);
    EXPECT_FALSE(gate->spawnPoint->ActiveSelf());
}

TEST(GateSpawnPointTest, HoldsOneGate) {
    engine::Engine engine;
    auto* point = engine.CreateObject("Point")->AddComponent<game::GateSpawnPoint>();
    auto* a = engine.CreateObject("A")->AddComponent<FlexibleGate>();
    auto* b = engine.CreateObject("B")->AddComponent<FlexibleGate>();
    EXPECT_TRUE(point->CanSetGate(a));
    point->SetGate(a);
    point->SetGate(b);
    EXPECT_EQ(point->CurrentGate(), a);
    EXPECT_FALSE(point->CanSetGate(b));
}

}  // namespace
