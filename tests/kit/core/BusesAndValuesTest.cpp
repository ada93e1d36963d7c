/*
 * Checks the observable values and the two static event buses that carry changes from one part of
 * the kit to another. The value tests write through SetValue and look at the order in which
 * subscribers and the owner's hook run, and at the value each is given. The bus tests register
 * listeners, trigger actions or states and count what arrives, also when the list changes or a
 * listener dies in between. The buses outlive a test while the listeners do not, so the bus tests
 * reset them before adding listeners and again at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "kit/core/GameActionEvent.h"
#include "kit/core/StoreValue.h"
#include "kit/modules/gameloop/GameState.h"

using namespace kit;

namespace {

TEST(StoreValueTest, EveryWriteNotifiesSubscribersThenTheOwnerWithTheLatestValue) {
    std::vector<std::string> calls;
    StoreValueSimple<bool>* self = nullptr;
    StoreValueSimple<bool> v(true, [&](bool b) { calls.push_back(std::string("hook:") + (b ? "1" : "0")); });
    self = &v;
    v.OnValueChanged.Add([&](bool b) { calls.push_back(std::string("sub:") + (b ? "1" : "0")); });
    EXPECT_TRUE(calls.empty()) << "construction never notifies";
    v.SetValue(true);  // same value: everyone hears it again
    EXPECT_EQ(calls, (std::vector<std::string>{"sub:1", "hook:1"}));

    // A subscriber that writes again: the owner's hook sees the later value.
    calls.clear();
    // The flag limits the rewrite to one. Each write notifies again, so without it the nested
    // SetValue would call this subscriber without end.
    bool rewrote = false;
    v.OnValueChanged.Add([&](bool) {
        if (!rewrote) {
            rewrote = true;
            self->SetValue(false);
        }
    });
    v.SetValue(true);
    // The outer write gives sub:1, the nested one sub:0 and hook:0, and then the outer write calls
    // its own hook, which gets the stored false and not the true it was called with.
    EXPECT_EQ(calls.back(), "hook:0");
}

// Both kinds of value: a subscriber that writes again is followed by the owner's hook with the later
// value, and every subscriber of the first write still runs.
template <class V, class T>
void HookSeesTheValueLeftByTheSubscribers(T first, T rewritten) {
    std::vector<T> hook;
    V v([&](T x) { hook.push_back(x); });
    int later = 0;
    bool rewrote = false;
    v.OnValueChanged.Add([&](T) {
        if (!rewrote) {
            rewrote = true;
            v.SetValue(rewritten);
        }
    });
    v.OnValueChanged.Add([&](T) { ++later; });
    v.SetValue(first);
    EXPECT_EQ(v.Value(), rewritten);
    // The nested write's hook runs first, then the outer one: both see the value as it stands.
    EXPECT_EQ(hook, (std::vector<T>{rewritten, rewritten}));
    // The nested write calls the counter once, and the outer write then carries on through its
    // subscribers and calls it again. A count of 1 would mean the nested write had cut the outer
    // one short.
    EXPECT_EQ(later, 2);
}

TEST(StoreValueTest, TheOwnersHookSeesTheValueAfterTheSubscribers) {
    // The two values of a pair must differ, or a hook given the outer write's argument would look
    // the same as one given the stored value.
    HookSeesTheValueLeftByTheSubscribers<StoreValue<GameState>>(GameState::InGame, GameState::Lose);
    HookSeesTheValueLeftByTheSubscribers<StoreValueSimple<bool>>(true, false);
    HookSeesTheValueLeftByTheSubscribers<StoreValueSimple<int>>(3, 7);
}

TEST(StoreValueTest, OldValueStartsAtTheDefault) {
    StoreValue<GameState> s(GameState::PreGame);
    EXPECT_EQ(s.OldValue(), GameState::None);
    s.SetValue(GameState::InGame);
    EXPECT_EQ(s.OldValue(), GameState::PreGame);
    s.SetValue(GameState::InGame);
    // Writing InGame over InGame still moves the current value into the old one, so after a
    // repeated write the two are equal.
    EXPECT_EQ(s.OldValue(), s.Value());
}

// Writes to a vector owned by the test, so two recorders can share one and its size is the total
// number of deliveries.
struct Recorder : IGameActionListener {
    std::vector<GameAction>* out;
    explicit Recorder(std::vector<GameAction>* o) : out(o) {}
    void OnGameAction(GameAction a) override { out->push_back(a); }
};

TEST(GameActionEventTest, NoDuplicatesOrderAndChangeDuringBroadcastStops) {
    GameActionEvent::Reset();
    std::vector<GameAction> got;
    Recorder a(&got), b(&got);
    GameActionEvent::AddListener(&a);
    GameActionEvent::AddListener(&a);
    GameActionEvent::AddListener(&b);
    GameActionEvent::Trigger(GameAction::WinGame, false);
    // The second AddListener for a changes nothing, so one trigger gives one entry from a and one
    // from b.
    EXPECT_EQ(got.size(), 2u);

    struct Remover : IGameActionListener {
        IGameActionListener* victim;
        void OnGameAction(GameAction) override { GameActionEvent::RemoveListener(victim); }
    } remover;
    remover.victim = &a;
    GameActionEvent::Reset();
    // Listeners are called in the order they were added, so remover has to come first for its
    // change to fall before b and a are reached.
    GameActionEvent::AddListener(&remover);
    GameActionEvent::AddListener(&b);
    GameActionEvent::AddListener(&a);
    got.clear();
    engine::LogCapture log;
    // Removing a in the middle of the broadcast also keeps b from being called, although b is
    // still registered.
    GameActionEvent::Trigger(GameAction::Save, true);
    EXPECT_TRUE(got.empty()) << "the broadcast ends at the change; later listeners are not called";
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    GameActionEvent::Reset();
}

// A listener on both buses that is a scene component: destroyed without removing itself.
class BusListener : public engine::Component, public IGameActionListener, public IGameStateListener {
public:
    // Shared by both components, so it can still be read after one of them is destroyed.
    static inline int heard = 0;
    void OnGameAction(GameAction) override { ++heard; }
    void OnGameStateChanged(GameState, GameState) override { ++heard; }
};

TEST(GameActionEventTest, AListenerDestroyedWithoutRemovingItselfIsSkipped) {
    engine::Engine e;
    GameActionEvent::Reset();
    GameStateEvent::Reset();
    std::vector<GameAction> got;
    Recorder before(&got), after(&got);
    auto* gone = e.CreateObject("Gone")->AddComponent<BusListener>();
    auto* stays = e.CreateObject("Stays")->AddComponent<BusListener>();
    GameActionEvent::AddListener(&before);
    GameActionEvent::AddListener(gone);
    GameActionEvent::AddListener(stays);
    GameActionEvent::AddListener(&after);
    GameStateEvent::AddListener(gone);
    GameStateEvent::AddListener(stays);
    e.DestroyImmediate(&gone->gameObject());
    BusListener::heard = 0;
    engine::LogCapture log;
    GameActionEvent::Trigger(GameAction::Pause, false);
    GameStateEvent::Trigger(GameState::InGame, false);
    EXPECT_EQ(BusListener::heard, 2) << "only the live component, once per bus";
    EXPECT_EQ(got.size(), 2u) << "the listeners around the destroyed one still hear it";
    EXPECT_EQ(log.Lines().size(), 0u) << "skipping is no change of the list";
    // Four listeners went to the action bus and two to the state bus; without the destroyed one 3
    // and 1 are left.
    EXPECT_EQ(GameActionEvent::Listeners().Count(), 3u);
    EXPECT_EQ(GameStateEvent::Listeners().Count(), 1u);
    GameActionEvent::Reset();
    GameStateEvent::Reset();
}

TEST(GameStateEventTest, ReportsNoneBeforeTheFirstBroadcast) {
    struct L : IGameStateListener {
        std::vector<std::pair<GameState, GameState>> seen;
        void OnGameStateChanged(GameState n, GameState o) override { seen.push_back({n, o}); }
    } l;
    GameStateEvent::Reset();
    GameStateEvent::AddListener(&l);
    GameStateEvent::Trigger(GameState::InGame, false);
    GameStateEvent::Trigger(GameState::Win, false);
    ASSERT_EQ(l.seen.size(), 2u);
    // The bus supplies the old state itself: the two triggers arrive as (InGame, None) and (Win,
    // InGame).
    EXPECT_EQ(l.seen[0].second, GameState::None);
    EXPECT_EQ(l.seen[1].second, GameState::InGame);
    GameStateEvent::Reset();
}

}  // namespace
