// The analytics module: which game actions become reports, and in what order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/JsonLinesAnalytics.h"
#include "game/core/AnalyticsManager.h"
#include "kit/core/GameActionEvent.h"

namespace {

using kit::GameAction;

// The engine member owns the systems and objects that the tests touch; `log` and `analytics` are
// only handles into it. `log` is initialised through `engine`, so it has to stay declared after
// it.
class AnalyticsManagerTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::JsonLinesAnalytics& log = engine.AddSystem<engine::JsonLinesAnalytics>("");
    game::AnalyticsManager* analytics = nullptr;

    AnalyticsManagerTest() {
        // The event bus is static and outlives a single test. It is emptied before the module
        // exists, so that whatever the module registers afterwards is kept.
        kit::GameActionEvent::Reset();
        analytics = engine.CreateObject("Analytics")->AddComponent<game::AnalyticsManager>();
        analytics->Setup(nullptr);
    }
    // This body runs before the members are destroyed, so the bus is cleared while the module is
    // still alive.
    ~AnalyticsManagerTest() override { kit::GameActionEvent::Reset(); }
    // Cuts the event name out of each logged line. The 10 is the length of the searched text, so
    // `at` lands on the first letter of the name and the cut ends at the next quote. A line has to
    // contain that key.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const std::string& line : log.Lines()) {
            const size_t at = line.find("\"event\": \"") + 10;
            out.push_back(line.substr(at, line.find('"', at) - at));
        }
        return out;
    }
};

TEST_F(AnalyticsManagerTest, StartWinAndLossAreReportedAndNothingElse) {
    struct Case {
        GameAction action;
        const char* report;  // nullptr: none
    };
    const Case cases[] = {
        {GameAction::StartGame, "gameplay_started"},
        {GameAction::WinGame, "level_completed"},
        {GameAction::LoseGame, "level_failed"},
        {GameAction::ReloadGame, nullptr},
        {GameAction::Pause, nullptr},
        {GameAction::UnPause, nullptr},
        {GameAction::Save, nullptr},
        {GameAction::SceneLoaded, nullptr},
        {GameAction::EndGame, nullptr},
    };
    for (const Case& c : cases) {
        // The log keeps growing across the rows, so each row compares against the count just
        // before its own trigger.
        const size_t before = log.Lines().size();
        kit::GameActionEvent::Trigger(c.action, false);
        if (c.report) {
            // Fatal on purpose: the next check reads the last event, which must exist.
            ASSERT_EQ(log.Lines().size(), before + 1) << kit::ToString(c.action);
            EXPECT_EQ(Events().back(), c.report);
        } else {
            EXPECT_EQ(log.Lines().size(), before) << kit::ToString(c.action);
        }
    }
}

TEST_F(AnalyticsManagerTest, AStartedGameThatIsReloadedSendsTheStartAlone) {
    for (GameAction a :
         {GameAction::StartGame, GameAction::Pause, GameAction::UnPause, GameAction::ReloadGame,
          GameAction::SceneLoaded, GameAction::StartGame, GameAction::WinGame})
        kit::GameActionEvent::Trigger(a, false);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"gameplay_started", "gameplay_started", "level_completed"}));
}

TEST_F(AnalyticsManagerTest, ADisabledModuleLeavesTheBus) {
    analytics->SetEnabled(false);
    kit::GameActionEvent::Trigger(GameAction::StartGame, false);
    EXPECT_TRUE(log.Lines().empty());
    analytics->SetEnabled(true);
    // A count of exactly one shows two things: the action sent while disabled was not kept for
    // later, and enabling again did not register the module twice.
    kit::GameActionEvent::Trigger(GameAction::StartGame, false);
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
