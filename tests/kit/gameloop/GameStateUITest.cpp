// The menus of the game's own "Game" scene following the game loop, the pop-ups and the action buttons
// as a player reaches them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/KitSceneFixture.h"
#include "kit/core/TarvelManager.h"
#include "kit/modules/ask/AskManager.h"
#include "kit/modules/ask/AskPopup.h"
#include "kit/modules/gameloop/GameManager.h"
#include "kit/modules/gameloop/GamePauseManager.h"
#include "kit/modules/gameloop/GameStateUI.h"
#include "kit/modules/notification/NotificationManager.h"
#include "kit/modules/notification/NotificationPopup.h"
#include "kit/modules/savevalue/SaveValueSwitcher.h"
#include "kit/modules/savevalue/SaveValues.h"
#include "kit/modules/score/ScoreData.h"
#include "kit/modules/score/ScoreManager.h"
#include "kit/modules/sound/SoundManager.h"
#include "kit/modules/wallet/Wallet.h"
#include "kit/modules/wallet/WalletsManager.h"
#include "kit/ui/ActionButton.h"
#include "kit/ui/Menu.h"
#include "kit/ui/MenuManager.h"

using namespace kit;

namespace {

// Each test runs against the started game scene: it finds objects by path, acts through injected
// touches or keys, lets frames pass and then reads the managers. The four pointers refer to
// objects of the running scene. After a reload, GameManager::Instance() is a different object, so
// a test that reloads must fetch its managers again.
class GameStateUITest : public KitSceneTest {
protected:
    void SetUp() override {
        KitSceneTest::SetUp();
        ASSERT_TRUE(StartGameScene());
        gm = GameManager::Instance();
        menus = MenuManager::Instance();
        ASSERT_TRUE(gm && menus);
        ASSERT_TRUE(WalletsManager::Instance()->TryGetWallet("Money", money));
        ASSERT_TRUE(WalletsManager::Instance()->TryGetWallet("Diamond", diamond));
        Seconds(1.0f);  // the start menu's entrance animations
    }
    /// Names of the menus whose objects are active.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        // The list keeps the order of Menus(), and the tests compare whole vectors, so "Game" must
        // come before "Pause" in an expected value. The menu object's own active flag decides,
        // which is why tests let the animations pass before asking.
        for (Menu* m : menus->Menus())
            if (m->gameObject().ActiveSelf()) out.push_back(m->MenuName());
        return out;
    }
    engine::GameObject* Find(const std::string& path) {
        engine::GameObject* g = engine->Find(path);
        // EXPECT records the failure without stopping the test, and the null still goes back to
        // the caller. TextOf and Tap check it, while tests that chain straight onto Find rely on
        // the path being there.
        EXPECT_NE(g, nullptr) << path;
        return g;
    }
    std::string TextOf(const std::string& path) {
        engine::GameObject* g = Find(path);
        auto* t = g ? g->GetComponentInChildren<engine::Text>(true) : nullptr;
        return t ? t->GetText() : std::string("<none>");
    }
    /// Taps an object on the screen, the way a finger does.
    void Tap(const std::string& path) {
        engine::GameObject* g = Find(path);
        // A fatal assertion in a helper leaves the helper and not the test, so after a failed tap
        // the test goes on to its next line.
        ASSERT_NE(g, nullptr);
        // The centre is taken at the moment of the tap, so a panel that is still sliding is
        // touched where it is now, not where it will rest.
        engine::Vector2 at = g->GetComponent<engine::RectTransform>()->ScreenRect().Center();
        Input().InjectFingerDown(1, at);
        // A frame runs between down and up, so that the press and the release reach the button in
        // separate frames. The second frame lets the effects of the click happen before the caller
        // checks them.
        Frames(1);
        Input().InjectFingerUp(1, at);
        Frames(1);
    }
    // Counts 60 frames to the second. Adding 0.5 before the cast rounds to the nearest frame, so
    // 0.7 s gives 42 even if the float product falls slightly short.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    GameManager* gm = nullptr;
    MenuManager* menus = nullptr;
    Wallet* money = nullptr;
    Wallet* diamond = nullptr;
};

// Walks one game from Start to Lose and checks after each step which menus are up. The steps build
// on each other, so their order matters.
TEST_F(GameStateUITest, MenusFollowTheGameStateAndThePause) {
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Start"}));
    EXPECT_EQ(TextOf("UI/Start/Level"), "LEVEL 1");
    EXPECT_EQ(TextOf("UI/Start/Money"), "10") << "the money wallet's start amount";
    Tap("UI/Start/Play");
    Seconds(0.5f);
    EXPECT_EQ(gm->CurrentGameState().Value(), GameState::InGame);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Game"})) << "the play button opens Game and closes Start";

    // Losing focus pauses and opens the pause menu, which animates although time stands still.
    engine->NotifyFocusChanged(false);
    // The pause outlives the loss of focus: focus comes back after one frame, yet the game is
    // still paused and needs the Resume button.
    Frames(1);
    engine->NotifyFocusChanged(true);
    Seconds(0.5f);
    EXPECT_TRUE(gm->PauseManager()->IsPaused().Value());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Game", "Pause"}));
    EXPECT_FLOAT_EQ(Find("UI/Pause")->GetComponent<engine::CanvasGroup>()->Alpha(), 1.0f);
    Tap("UI/Pause/Panel/Resume");
    Seconds(0.5f);
    EXPECT_FALSE(gm->PauseManager()->IsPaused().Value());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Game"}));

    Tap("UI/Game/Pause");
    Seconds(0.5f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Game", "Pause"}));
    Tap("UI/Pause/Panel/Resume");
    Seconds(0.5f);

    // Disabled, the menu switcher no longer hears the pause.
    auto* stateUI = engine->FindObjectOfType<GameStateUI>();
    ASSERT_NE(stateUI, nullptr);
    stateUI->SetEnabled(false);
    // Sets the pause value directly instead of tapping the button, so the menu could open only
    // through something listening to that value. With the switcher off, Game stays alone.
    gm->PauseManager()->IsPaused().SetValue(true);
    Seconds(0.5f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Game"}));
    // The pause is lifted while the switcher is still off, so it comes back to a state that
    // matches the menu already on the screen.
    gm->PauseManager()->IsPaused().SetValue(false);
    stateUI->SetEnabled(true);

    money->Add(25.0f);  // what the balls of this game paid
    Keys({"LeftShift", "L"});
    Seconds(0.5f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Lose"}));
}

// The debug keys end a game under the pause panel (the web build has a keyboard): the end takes the
// pause panel away and its own menu fades in, with time running again.
TEST_F(GameStateUITest, AWinOrALossWhilePausedClosesThePausePanelAndShowsItsMenu) {
    // The second round plays in the game that the first round reloaded, so both manager pointers
    // are fetched anew at the top of the loop.
    for (const char* key : {"W", "L"}) {
        SCOPED_TRACE(key);
        gm = GameManager::Instance();
        menus = MenuManager::Instance();
        // Left Shift with S starts the game without the Start menu's button; with W or L it ends
        // the game as won or lost.
        Keys({"LeftShift", "S"});
        Tap("UI/Game/Pause");
        Seconds(0.5f);
        ASSERT_EQ(Shown(), (std::vector<std::string>{"Game", "Pause"}));
        Keys({"LeftShift", key});
        Seconds(1.0f);
        const std::string menu = key[0] == 'W' ? "Win" : "Lose";
        EXPECT_EQ(Shown(), (std::vector<std::string>{menu}));
        EXPECT_FALSE(gm->PauseManager()->IsPaused().Value());
        EXPECT_EQ(engine->time().TimeScale(), 1.0f);
        // An active menu may still be transparent, so the alpha is checked as well: a fade stuck
        // at time scale 0 would pass the Shown() check and fail here.
        EXPECT_FLOAT_EQ(Find("UI/" + menu)->GetComponent<engine::CanvasGroup>()->Alpha(), 1.0f);
        ASSERT_TRUE(gm->ReloadGame());
        Seconds(1.5f);
        // Proves that the reload has put a new manager in place before the next round uses it. The
        // old pointer is compared, not followed.
        ASSERT_NE(GameManager::Instance(), gm);
    }
}

// Refusal messages come while the player is busy; the pause button must stay reachable beside them.
TEST_F(GameStateUITest, TheNotificationKeepsClearOfThePauseButton) {
    Keys({"LeftShift", "S"});
    Seconds(0.5f);
    NotificationManager* notes = NotificationManager::Instance();
    // The button's rectangle is read once, as the fixed side of the comparison; the popup's is
    // read again on each frame because it moves.
    const engine::Rect pause = Find("UI/Game/Pause")->GetComponent<engine::RectTransform>()->ScreenRect();
    auto* popup = notes->notificationPopup->GetComponent<engine::RectTransform>();
    // Two rectangles are apart when, on at least one axis, one ends at or before the start of the
    // other. Touching edges count as apart: a spanning x 0 to 10 and b starting at x 10 do not
    // overlap.
    auto apart = [](const engine::Rect& a, const engine::Rect& b) {
        return a.Max().x <= b.x || b.Max().x <= a.x || a.Max().y <= b.y || b.Max().y <= a.y;
    };
    notes->Notify("Reached Max Gates in this Level", true, 2.0f, NotificationIconType::Idle);
    int frames = 0;
    // The limit of 240 frames, 4 s, ends the loop even if the message never goes away.
    for (; notes->IsNotifying() && frames < 240; ++frames) {
        ASSERT_TRUE(apart(popup->ScreenRect(), pause)) << "frame " << frames << " of the message";
        Frames(1);
    }
    // The 2 s hold alone is 120 frames. More than 170 means that at least 50 further frames of
    // movement were compared, so the loop did not end early.
    EXPECT_GT(frames, 170) << "slide in, hold and slide out were all checked";

    // A tap on the lower part of the pause button during a message pauses and leaves the message.
    notes->Notify("No Enough Money!", true, 2.0f, NotificationIconType::Idle);
    Seconds(0.7f);
    // The point lies 15% of the height above the rectangle's y: for a button 100 high, 15 units up
    // from its lower edge.
    const engine::Vector2 low{pause.Center().x, pause.y + pause.height * 0.15f};
    Input().InjectFingerDown(1, low);
    Frames(1);
    Input().InjectFingerUp(1, low);
    Frames(1);
    EXPECT_TRUE(gm->PauseManager()->IsPaused().Value());
    Seconds(0.6f);
    // By now 42 + 2 + 36 = 80 frames have passed, fewer than the 120 of the hold, so a message
    // that is gone was taken away by the tap or the pause.
    EXPECT_TRUE(notes->IsNotifying()) << "held for its 2 s, not dismissed";
}

TEST_F(GameStateUITest, TheWinMenuPopsInTheMoneyCollectedThisGame) {
    Keys({"LeftShift", "S"});
    // The fraction is deliberate: the amount collected in a game is kept in whole units, so 25.7
    // must show as "+25".
    money->Add(25.7f);
    Keys({"LeftShift", "W"});
    EXPECT_EQ(gm->CurrentGameState().Value(), GameState::Win);
    engine::GameObject* collected = Find("UI/Win/Collected Money");
    // Read straight after the win, before further frames run: the amount starts at almost no size
    // and must reach full scale 1 by the end of the 1.2 s below.
    EXPECT_LT(collected->transform().LocalScale().x, 0.01f) << "waits for the label before it";
    Seconds(1.2f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Win"}));
    EXPECT_EQ(TextOf("UI/Win/Collected Money/Amount"), "+25");
    EXPECT_FLOAT_EQ(collected->transform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(Find("UI/Win/Win Label")->transform().LocalScale().x, 1.0f);
}

TEST_F(GameStateUITest, TheTestQuestionFreezesTimeAndPaysDiamondsOnYes) {
    Tap("UI/Start/Settings");
    Seconds(0.6f);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Start", "Settings"}));
    Tap("UI/Settings/Panel/Developer");
    Seconds(0.5f);
    Tap("UI/Developer/Panel/Actions/Test Question");
    AskManager* ask = AskManager::Instance();
    ASSERT_TRUE(ask->IsAsking());
    // Time stands still while the question is open, so the popup and its buttons must come in
    // without scaled time.
    EXPECT_FLOAT_EQ(engine->time().TimeScale(), 0.0f);
    EXPECT_TRUE(
        log.Contains("Question => <color=White>Would you like to watch an Ad for 250 Diamonds?</color>"));
    Seconds(0.6f);
    const auto& buttons = ask->askPopup->Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->gameObject().GetComponentInChildren<engine::Text>()->GetText(), "YES!");
    EXPECT_EQ(buttons[0]->gameObject().GetComponent<engine::Image>()->GetColor(), engine::Color(0, 0, 1, 1));
    EXPECT_EQ(buttons[1]->gameObject().GetComponentInChildren<engine::Text>()->GetText(), "NO!");
    EXPECT_EQ(buttons[1]->gameObject().GetComponent<engine::Image>()->GetColor(), engine::Color(1, 0, 0, 1));

    float before = diamond->CurrentAmount();
    // The button comes from the popup's own list and not from a path, so the touch is injected by
    // hand in the same down, frame, up, frame order as Tap.
    engine::Vector2 yes =
        buttons[0]->gameObject().GetComponent<engine::RectTransform>()->ScreenRect().Center();
    Input().InjectFingerDown(1, yes);
    Frames(1);
    Input().InjectFingerUp(1, yes);
    Frames(1);
    EXPECT_EQ(diamond->CurrentAmount(), before + 250.0f);
    // The question counts as answered at once and time runs again, while the popup object stays to
    // fade and is checked as inactive 0.6 s later.
    EXPECT_FALSE(ask->IsAsking());
    EXPECT_FLOAT_EQ(engine->time().TimeScale(), 1.0f);
    EXPECT_TRUE(log.Contains("Answer => <color=White>YES!</color>"));
    NotificationManager* notes = NotificationManager::Instance();
    EXPECT_TRUE(notes->IsNotifying());
    EXPECT_EQ(notes->notificationPopup->Data().Text, ActionButton::TestAskRewardText);
    EXPECT_EQ(notes->notificationPopup->Data().Sprite.path, "sprites/icon_info.png");
    Seconds(0.6f);
    EXPECT_FALSE(ask->askPopup->gameObject().ActiveSelf()) << "faded out";
    Seconds(3.0f);
    EXPECT_FALSE(notes->IsNotifying());
}

TEST_F(GameStateUITest, TheSettingsSwitchesEditTheSavedSettings) {
    SaveValueBool* music = nullptr;
    // The switchers are told apart by the name of their parent row, and the switcher itself leads
    // to the saved value it edits.
    for (SaveValueSwitcher* s : engine->FindObjectsOfType<SaveValueSwitcher>(true))
        if (s->gameObject().ParentObject()->Name() == "Music") music = s->saveValueBool;
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->CurrentValue());
    Tap("UI/Start/Settings");
    Seconds(0.6f);
    Tap("UI/Settings/Panel/Music/Switch");
    EXPECT_FALSE(music->CurrentValue());
    EXPECT_TRUE(SoundManager::Instance()->ambientAudioSource->Mute()) << "the music is off at once";
    // The switch changes the value in memory; the save file is checked after an explicit save. The
    // fallback of true below means that false can come only from what was written.
    TarvelManager::Instance()->SaveAllData();
    EXPECT_FALSE(engine->GetSystem<engine::SaveFile>()->GetBool("SaveItemKeyBoolMusic", true));
}

// One bare button takes on each type in turn. The clicks form a single game, from PreGame through
// InGame and a pause to Lose, so moving one changes what the later ones meet.
TEST_F(GameStateUITest, ActionButtonsDoWhatTheirTypeSays) {
    using T = ActionButton::ActionButtonType;
    engine::GameObject* g = engine->CreateObject("Probe Button");
    g->AddComponent<engine::Button>();
    auto* b = g->AddComponent<ActionButton>();
    b->clickSound = false;
    auto click = [&](T type) {
        // The type is changed on a live button, so the action must follow the type held at the
        // time of the click.
        b->type = type;
        b->button->Click();
        Frames(1);
    };
    ScoreData* score = ScoreManager::Instance()->MainScore();
    click(T::None);
    click(static_cast<T>(42));  // outside the table: like None
    EXPECT_EQ(gm->CurrentGameState().Value(), GameState::PreGame);
    click(T::AddScore);
    EXPECT_EQ(score->CurrentScore(), 10);
    click(T::OpenPrivacyPolicy);
    EXPECT_EQ(engine->platform().OpenedUrls().size(), 1u);
    click(T::RestoreIAP);
    EXPECT_TRUE(log.Contains("Reset IAP"));
    click(T::TestNotification);
    EXPECT_EQ(NotificationManager::Instance()->notificationPopup->Data().Text,
              ActionButton::TestNotificationText);
    click(T::StartGame);
    EXPECT_EQ(gm->CurrentGameState().Value(), GameState::InGame);
    click(T::Pause);
    EXPECT_TRUE(gm->PauseManager()->IsPaused().Value());
    click(T::UnPause);
    EXPECT_FALSE(gm->PauseManager()->IsPaused().Value());
    click(T::LoseGame);
    EXPECT_EQ(gm->CurrentGameState().Value(), GameState::Lose);
    click(T::StartGame);
    EXPECT_EQ(gm->CurrentGameState().Value(), GameState::Lose) << "refused after the game ended";
    b->type = T::TestNotification;
    EXPECT_EQ(b->GetButtonName(), "Action Button -> TestNotification");
}

TEST_F(GameStateUITest, DebugKeysMoveTheMainScoreByTen) {
    ScoreData* score = ScoreManager::Instance()->MainScore();
    ASSERT_EQ(score->CurrentScore(), 0);
    // The result shows the order of handling: add then remove gives 10 and then 0, while remove
    // first would stop at 0 and leave 10.
    Keys({"LeftShift", "UpArrow", "DownArrow"});
    EXPECT_EQ(score->CurrentScore(), 0)
        << "both in one frame: add, then remove (the score stays at 0 or more)";
    Keys({"LeftShift", "UpArrow"});
    Keys({"LeftShift", "UpArrow"});
    EXPECT_EQ(score->CurrentScore(), 20);
    Keys({"LeftShift", "DownArrow"});
    EXPECT_EQ(score->CurrentScore(), 10);
    Keys({"UpArrow"});
    EXPECT_EQ(score->CurrentScore(), 10) << "only with Left Shift";
}

}  // namespace
