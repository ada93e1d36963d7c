/*
 * Opens and closes menus through a MenuManager on a UI root built in code. SetUp makes the root
 * and the manager, a test adds its menus below them, and Build then adds the UIManager, which sets
 * up the modules under the root at once; menus therefore have to exist before Build. After that
 * the tests open and close by name or pointer and follow state, alpha, position and callbacks over
 * time. Most animations here run on real time, which the tests show by freezing the time scale.
 */
#include <string>
#include <vector>

#include "UIKitFixture.h"
#include "kit/ui/ISetupUI.h"
#include "kit/ui/Menu.h"
#include "kit/ui/MenuBackground.h"
#include "kit/ui/MenuButton.h"
#include "kit/ui/MenuManager.h"
#include "kit/ui/SettingsMenu.h"
#include "kit/ui/UIManager.h"
#include "kit/ui/WinMenu.h"

using namespace kit;
using namespace uikit;

namespace {

// Records the order in which the UI root sets modules up.
class SetupProbe : public engine::Component, public ISetupUI {
public:
    // Belongs to the test, and several probes may share it. It has to be set before Build, because
    // Setup writes to it straight away.
    std::vector<std::string>* journal = nullptr;
    UIManager* GetUIManager() const override { return _ui; }
    void Setup(UIManager* ui) override {
        _ui = ui;
        journal->push_back(gameObject().Name());
    }

private:
    UIManager* _ui = nullptr;
};

class MenuTest : public UIKitTest {
protected:
    engine::GameObject* root = nullptr;  // the UI root, holding the menu manager
    MenuManager* manager = nullptr;

    // The menu name and the object name are separate so that two menus can share a menu name. The
    // offset of 30, 40 is deliberate: setup has to move the menu to zero, which a menu already
    // there could not show.
    template <class M = Menu>
    M* AddMenu(const std::string& name, const std::string& objectName = "") {
        engine::GameObject* g = Element(objectName.empty() ? name : objectName, root, {30, 40}, {1080, 1920});
        g->AddComponent<engine::CanvasGroup>();
        auto* m = g->AddComponent<M>();
        m->menuName = name;
        return m;
    }
    // The start menu goes in first, because adding the UIManager runs the setup that decides which
    // menu stays visible. Null is allowed and hides them all.
    void Build(Menu* start) {
        manager->startMenu = start;
        root->AddComponent<UIManager>();
    }
    float Alpha(Menu* m) { return m->canvasGroup->Alpha(); }

    void SetUp() override {
        root = Element("UI");
        manager = root->AddComponent<MenuManager>();
    }
    // Takes both managers down with the root while the engine still exists; the check skips a root
    // that is missing or already destroyed.
    void TearDown() override {
        if (root && root->IsAlive()) engine.DestroyImmediate(root);
    }
};

TEST_F(MenuTest, SetupRegistersByNameAndShowsOnlyTheStartMenu) {
    Menu* start = AddMenu("Start");
    Menu* game = AddMenu("Game");
    Menu* twin = AddMenu("Game", "Second Game");
    twin->gameObject().SetActive(false);  // inactive menus are found too
    Build(start);

    EXPECT_EQ(MenuManager::Instance(), manager);
    EXPECT_EQ(manager->GetUIManager(), UIManager::Instance());
    // Menus are listed in hierarchy order, here the order in which they were added, and that order
    // decides which menu of a shared name is found.
    EXPECT_EQ(manager->Menus(), (std::vector<Menu*>{start, game, twin}));
    Menu* found = nullptr;
    EXPECT_TRUE(manager->TryGetMenu("Game", found));
    EXPECT_EQ(found, game) << "the first menu of a name wins";
    // A failed lookup also clears the result: found still held the game menu from the call before.
    EXPECT_FALSE(manager->TryGetMenu("Nope", found));
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(start->gameObject().ActiveSelf());
    EXPECT_FALSE(game->gameObject().ActiveSelf());
    EXPECT_FALSE(twin->gameObject().ActiveSelf());
    // Setup hides a menu by switching its object off without touching its state, so a menu that
    // was never opened can be hidden and still report Active.
    EXPECT_EQ(game->CurrentWidgetState(), WidgetState::Active) << "states are left to the first SetActive";
    EXPECT_EQ(start->GetComponent<engine::RectTransform>()->AnchoredPosition(), engine::Vector2(0.0f));
    EXPECT_EQ(start->GetMenuManager(), manager);

    // Unknown names change nothing.
    manager->TryOpen("Nope");
    manager->TryClose("Nope");
    // The cast picks the overload that takes a menu, since a bare nullptr could also stand for a
    // name. A null menu is ignored.
    manager->ActivateMenu(static_cast<Menu*>(nullptr), true, true, 0.0f, {});
    EXPECT_TRUE(start->gameObject().ActiveSelf());
    EXPECT_FALSE(game->gameObject().ActiveSelf());
}

TEST_F(MenuTest, WithoutAStartMenuEveryMenuIsHiddenAndTheUIRootSetsUpInHierarchyOrder) {
    std::vector<std::string> journal;
    Menu* a = AddMenu("A");
    engine::GameObject* deep = Element("Deep", &a->gameObject());
    // Being inactive, and lying under a menu that gets hidden, does not keep a module from being
    // set up.
    deep->SetActive(false);
    deep->AddComponent<SetupProbe>()->journal = &journal;
    Element("Late", root)->AddComponent<SetupProbe>()->journal = &journal;
    Build(nullptr);
    EXPECT_FALSE(a->gameObject().ActiveSelf());
    // The walk goes depth first: Deep lies inside A and comes before Late, which is a later
    // sibling of A.
    EXPECT_EQ(journal, (std::vector<std::string>{"Deep", "Late"}));
    EXPECT_EQ(UIManager::Instance()->Setups().size(), 3u) << "the menu manager and the two probes";
}

TEST_F(MenuTest, MenusFadeOnRealTimeAndMoveOverTheirSiblings) {
    Menu* start = AddMenu("Start");
    Menu* pause = AddMenu("Pause");
    // Added after Pause so that Pause starts at index 1; reaching index 2 then shows that opening
    // moved it to the end.
    AddMenu("Other");
    Build(start);
    engine.time().SetTimeScale(0.0f);

    bool opened = false;
    manager->TryOpen("Pause", true, 0.0f, [&] { opened = true; });
    // State, activation, order and zero alpha are all in place when TryOpen returns, before a
    // frame has run.
    EXPECT_EQ(pause->CurrentWidgetState(), WidgetState::AnimateIn);
    EXPECT_TRUE(pause->gameObject().ActiveSelf());
    EXPECT_EQ(pause->transform().SiblingIndex(), 2) << "drawn over the other menus";
    EXPECT_FLOAT_EQ(Alpha(pause), 0.0f);
    Run(0.5f);
    // About half way through the fade of one second. The limits are wide so that the test does not
    // depend on the exact easing.
    EXPECT_GT(Alpha(pause), 0.3f);
    EXPECT_LT(Alpha(pause), 0.95f);
    EXPECT_FALSE(opened);
    Run(0.6f);
    EXPECT_TRUE(opened);
    EXPECT_EQ(pause->CurrentWidgetState(), WidgetState::Active);
    EXPECT_FLOAT_EQ(Alpha(pause), 1.0f);

    manager->TryClose("Pause");
    EXPECT_EQ(pause->CurrentWidgetState(), WidgetState::AnimateOut);
    Run(1.1f);
    // The object is switched off only at the end of the fade, together with the change to
    // InActive.
    EXPECT_EQ(pause->CurrentWidgetState(), WidgetState::InActive);
    EXPECT_FALSE(pause->gameObject().ActiveSelf());
    EXPECT_FALSE(pause->IsActive());

    // Without animation the menu switches at once.
    manager->TryOpen(pause, false);
    EXPECT_EQ(pause->CurrentWidgetState(), WidgetState::Active);
    EXPECT_TRUE(pause->gameObject().ActiveSelf());
}

TEST_F(MenuTest, AClosingRightAfterAnOpeningFadesOutFromFullAlpha) {
    Menu* pause = AddMenu("Pause");
    Build(nullptr);
    bool opened = false, closed = false;
    manager->TryOpen("Pause", true, 0.0f, [&] { opened = true; });
    Run(0.3f);
    ASSERT_LT(Alpha(pause), 0.9f);
    manager->TryClose("Pause", true, 0.0f, [&] { closed = true; });
    // Checked before any frame: the close itself lifts the half-faded menu to full alpha.
    EXPECT_FLOAT_EQ(Alpha(pause), 1.0f) << "the fade-in is killed and the alpha restored";
    Frames(1);
    EXPECT_GT(Alpha(pause), 0.95f) << "the hide fade runs from 1";
    Run(1.1f);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(opened) << "the stopped show never calls back";
    EXPECT_FALSE(pause->gameObject().ActiveSelf());

    // An immediate show during a fade-in ends the fade and leaves the menu fully shown.
    manager->TryOpen("Pause");
    Run(0.3f);
    manager->TryOpen("Pause", false);
    EXPECT_FLOAT_EQ(Alpha(pause), 1.0f);
    // Two more frames would reveal a fade-in that was still running and writing its own alpha over
    // the 1.
    Frames(2);
    EXPECT_FLOAT_EQ(Alpha(pause), 1.0f);
    EXPECT_EQ(pause->CurrentWidgetState(), WidgetState::Active);
}

TEST_F(MenuTest, DelayedActivationsWaitRealTimeAndBothHappen) {
    Menu* pause = AddMenu("Pause");
    Build(nullptr);
    engine.time().SetTimeScale(0.0f);
    std::vector<std::string> order;
    // The hide is asked for first but has the longer delay, so the order of the callbacks follows
    // the delays and not the requests. Neither request cancels the other: at 0.6 s only the show
    // has happened, at 0.9 s both.
    manager->ActivateMenu("Pause", false, false, 0.8f, [&] { order.push_back("hide"); });
    manager->ActivateMenu("Pause", true, false, 0.5f, [&] { order.push_back("show"); });
    Run(0.4f);
    EXPECT_TRUE(order.empty());
    Run(0.2f);
    EXPECT_EQ(order, (std::vector<std::string>{"show"}));
    EXPECT_TRUE(pause->gameObject().ActiveSelf());
    Run(0.3f);
    EXPECT_EQ(order, (std::vector<std::string>{"show", "hide"}));
    EXPECT_FALSE(pause->gameObject().ActiveSelf());
}

TEST_F(MenuTest, TheWinMenuPopsItsLabelsInOneAfterTheOther) {
    WinMenu* win = AddMenu<WinMenu>("Win");
    // The menu is given no reference to its labels; they carry the names it declares for them, and
    // they exist before Build.
    engine::GameObject* label = Element(WinMenu::WinLabelName, &win->gameObject());
    engine::GameObject* money = Element(WinMenu::CollectedMoneyName, &win->gameObject());
    Build(nullptr);
    engine.time().SetTimeScale(0.0f);
    manager->TryOpen("Win");
    auto scale = [](engine::GameObject* g) { return g->transform().LocalScale().x; };
    struct Sample {
        float at;  // seconds since the opening
        float labelMin, labelMax, moneyMin, moneyMax;
    };
    // Both labels are still at zero at 0.2 s. The first pops between there and 0.6 s, the second
    // follows and is under way at 0.9 s. The upper limit of 1.2 leaves room for a pop that
    // overshoots full size.
    const Sample samples[] = {
        {0.2f, 0, 0, 0, 0},
        {0.4f, 0.3f, 1.2f, 0, 0},
        {0.6f, 1, 1, 0, 0},
        {0.9f, 1, 1, 0.3f, 1.2f},
    };
    float now = 0.0f;
    for (const Sample& s : samples) {
        // The table holds times since the opening, so only the difference is run: 0.2, 0.2, 0.2
        // and then 0.3 s.
        Run(s.at - now);
        now = s.at;
        EXPECT_GE(scale(label), s.labelMin) << "at " << s.at;
        EXPECT_LE(scale(label), s.labelMax) << "at " << s.at;
        EXPECT_GE(scale(money), s.moneyMin) << "at " << s.at;
        EXPECT_LE(scale(money), s.moneyMax) << "at " << s.at;
        EXPECT_EQ(win->CurrentWidgetState(), WidgetState::AnimateIn);
    }
    Run(0.2f);
    EXPECT_EQ(win->CurrentWidgetState(), WidgetState::Active) << "Active when the money label is full size";
    EXPECT_FLOAT_EQ(scale(money), 1.0f);
    EXPECT_FLOAT_EQ(win->canvasGroup->Alpha(), 0.0f) << "the fade runs on the game's time, frozen here";
    engine.time().SetTimeScale(1.0f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(win->canvasGroup->Alpha(), 1.0f);
}

TEST_F(MenuTest, TheSettingsMenuSlidesItsContainerWhilePaused) {
    SettingsMenu* settings = AddMenu<SettingsMenu>("Settings");
    engine::GameObject* panel = Element("Panel", &settings->gameObject(), {0, 0}, {900, 900});
    // Set before Build, as the reference a scene would carry; the slide moves this panel and not
    // the menu's own object.
    settings->container = panel->GetComponent<engine::RectTransform>();
    Build(nullptr);
    engine.time().SetTimeScale(0.0f);
    auto y = [&] { return settings->container->AnchoredPosition().y; };
    manager->TryOpen("Settings");
    // The starting position and alpha are applied by TryOpen itself, so the panel is not seen at
    // rest for a frame.
    EXPECT_FLOAT_EQ(y(), SettingsMenu::HiddenY);
    EXPECT_FLOAT_EQ(settings->canvasGroup->Alpha(), 0.0f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(settings->canvasGroup->Alpha(), 1.0f) << "the fade takes 0.25 s";
    // Fade and slide have lengths of their own: at 0.3 s the fade is over and the slide still
    // running; by 0.55 s the panel is at rest and the menu Active.
    EXPECT_GT(y(), SettingsMenu::HiddenY);
    Run(0.25f);
    EXPECT_FLOAT_EQ(y(), 0.0f);
    EXPECT_EQ(settings->CurrentWidgetState(), WidgetState::Active);

    manager->TryClose("Settings");
    Run(0.3f);
    EXPECT_FLOAT_EQ(settings->canvasGroup->Alpha(), 0.0f);
    EXPECT_GT(y(), 0.0f) << "InBack first backs up";
    Run(0.15f);
    // At 0.45 s the panel is well on its way down; at 0.55 s it is back at the hidden position and
    // the menu InActive.
    EXPECT_LT(y(), -500.0f);
    Run(0.1f);
    EXPECT_FLOAT_EQ(y(), SettingsMenu::HiddenY);
    EXPECT_EQ(settings->CurrentWidgetState(), WidgetState::InActive);
}

TEST_F(MenuTest, MenuButtonsOpenThenCloseByNameOrCloseTheirOwnMenu) {
    Menu* start = AddMenu("Start");
    Menu* settings = AddMenu("Settings");
    engine::GameObject* gear = ButtonObject("Gear", &start->gameObject());
    auto* open = gear->AddComponent<MenuButton>();
    open->clickSound = false;
    // Empty entries are skipped, so the lists may hold blank names without opening or closing
    // anything.
    open->toOpen = {"Settings", ""};
    open->toClose = {"Start", ""};
    engine::GameObject* back = ButtonObject("Back", &settings->gameObject());
    auto* close = back->AddComponent<MenuButton>();
    close->clickSound = false;
    close->menuButtonType = MenuButton::MenuButtonType::CloseMe;
    Build(start);

    open->button->Click();
    // One click starts both fades together, so the two menus overlap until each has finished its
    // own.
    EXPECT_EQ(settings->CurrentWidgetState(), WidgetState::AnimateIn);
    EXPECT_EQ(start->CurrentWidgetState(), WidgetState::AnimateOut);
    Run(1.1f);
    EXPECT_TRUE(settings->gameObject().ActiveSelf());
    EXPECT_FALSE(start->gameObject().ActiveSelf());

    // The button names no menu; it closes Settings because it sits inside that menu.
    close->button->Click();
    EXPECT_EQ(settings->CurrentWidgetState(), WidgetState::AnimateOut);
    Run(1.1f);
    EXPECT_FALSE(settings->gameObject().ActiveSelf());

    struct Case {
        MenuButton::MenuButtonType type;
        std::vector<std::string> toOpen, toClose;
        const char* name;
    };
    // The first entry of each list decides its part of the name: a blank first entry drops the
    // Open part even though Settings follows it. With both lists empty only the bare word is left,
    // and CloseMe ignores the lists.
    const Case cases[] = {
        {MenuButton::MenuButtonType::Custom,
         {"Settings", ""},
         {"Start", ""},
         "Button - Open => Settings - Close => Start"},
        {MenuButton::MenuButtonType::Custom, {"", "Settings"}, {"Start"}, "Button - Close => Start"},
        {MenuButton::MenuButtonType::Custom, {}, {}, "Button"},
        {MenuButton::MenuButtonType::CloseMe, {"Settings"}, {}, "Menu Button - CloseMe"},
    };
    // Reuses the gear's button by rewriting its fields; the name is worked out from them on each
    // call, without a click.
    for (const Case& c : cases) {
        open->menuButtonType = c.type;
        open->toOpen = c.toOpen;
        open->toClose = c.toClose;
        EXPECT_EQ(open->GetButtonName(), c.name);
    }
}

TEST_F(MenuTest, AMenuBackgroundPassesThroughTheAnimatedStates) {
    engine::GameObject* g = Element("Backdrop", root);
    auto* background = g->AddComponent<MenuBackground>();
    std::vector<WidgetState> states;
    background->OnWidgetStateChanged.Add([&](WidgetState s) { states.push_back(s); });
    // No time passes between the two calls, so each goes through its animated state to the final
    // one before it returns, and listeners still hear all four changes in order.
    background->Close();
    background->Open();
    EXPECT_EQ(states, (std::vector<WidgetState>{WidgetState::AnimateOut, WidgetState::InActive,
                                                WidgetState::AnimateIn, WidgetState::Active}));
}

}  // namespace
