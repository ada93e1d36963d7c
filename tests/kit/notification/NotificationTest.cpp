/*
 * Takes a hand-built notification pop-up through its life: hidden by set-up, faded and moved in,
 * held, faded out and hidden again. Messages enter through the manager's Notify, which drops an
 * unforced one while another is up and lets a forced one replace it at once. The tests judge each
 * stage by the alpha, the position and the active flag. After a dismissal the pop-up stops
 * notifying at once, while the manager stays busy until the fade-out ends.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kit/modules/notification/NotificationManager.h"
#include "kit/modules/notification/NotificationPopup.h"
#include "kit/modules/notification/NotificationPopupAnimation.h"
#include "kit/ui/UIKitFixture.h"

using namespace kit;
using namespace uikit;

namespace {

// The header of a PNG file of the given size: all the UI reads of a sprite headless.
std::string WritePngHeader(const std::string& name, uint32_t w, uint32_t h) {
    // The process number in the name keeps test runs at the same time from overwriting or deleting
    // each other's icons.
    std::string path =
        (std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()) + ".png")).string();
    unsigned char bytes[33] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (int i = 0; i < 4; ++i) {
        // The width starts at byte 16 and the height at byte 20, highest byte first as PNG
        // requires: 96 becomes 0, 0, 0, 96.
        bytes[16 + i] = static_cast<unsigned char>(w >> (24 - 8 * i));
        bytes[20 + i] = static_cast<unsigned char>(h >> (24 - 8 * i));
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before its path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    return path;
}

// Builds the manager and its pop-up in code, without a scene. The icon files are written by the
// member initialisers, before SetUp uses their paths, and deleted in TearDown.
class NotificationTest : public UIKitTest {
protected:
    NotificationManager* module = nullptr;
    NotificationPopup* popup = nullptr;
    NotificationPopupAnimation* animation = nullptr;
    engine::CanvasGroup* group = nullptr;
    std::string idleIcon = WritePngHeader("bs-idle", 96, 64);
    std::string otherIcon = WritePngHeader("bs-other", 10, 10);

    void SetUp() override {
        engine.BeginBuild();
        engine::GameObject* root = engine.CreateObject("Notifications", &canvas->transform());
        module = root->AddComponent<NotificationManager>();
        engine::GameObject* g = Element("Popup", root, {0, 0}, {900, 200});
        group = g->AddComponent<engine::CanvasGroup>();
        g->AddComponent<engine::Image>();
        popup = g->AddComponent<NotificationPopup>();
        animation = g->AddComponent<NotificationPopupAnimation>();
        animation->canvasGroup = group;
        animation->rectTransform = g->GetComponent<engine::RectTransform>();
        // The hidden position lies 500 above the shown one, so the pop-up comes down into view and
        // leaves upwards.
        animation->from = {0, 1200, 0};
        animation->to = {0, 700, 0};
        popup->popupAnimation = animation;
        popup->text = Element("Text", g)->AddComponent<engine::Text>();
        popup->iconImage = Element("Icon", g)->AddComponent<engine::Image>();
        module->notificationPopup = popup;
        // Idle has two rows and Warning has none, which gives the tests both a duplicate type and
        // a type without an icon.
        module->icons = {{NotificationIconType::Idle, {idleIcon}}, {NotificationIconType::Idle, {otherIcon}}};
        engine.EndBuild();
        module->Setup(nullptr);
        engine.time().SetTimeScale(0.0f);  // every timing here is real time
    }
    void TearDown() override {
        std::filesystem::remove(idleIcon);
        std::filesystem::remove(otherIcon);
    }
    engine::Vector2 Position() { return popup->GetComponent<engine::RectTransform>()->AnchoredPosition(); }
    bool Shown() { return popup->gameObject().ActiveSelf(); }
    // Describes a drag by its vertical distance from the press point; a positive dy is upwards.
    engine::PointerEventData Drag(float dy) {
        engine::PointerEventData d;
        d.pressPosition = {200, 500};
        d.position = {200, 500 + dy};
        return d;
    }
};

TEST_F(NotificationTest, OneMessageAtATimeForItsWholeDuration) {
    EXPECT_EQ(NotificationManager::Instance(), module);
    EXPECT_FALSE(Shown()) << "set-up hides the pop-up";
    module->Notify("First", false, 2.0f, NotificationIconType::Idle);
    module->Notify("Second", false, 2.0f, NotificationIconType::Idle);
    EXPECT_TRUE(module->IsNotifying());
    EXPECT_TRUE(Shown());
    EXPECT_EQ(popup->text->GetText(), "First") << "the unforced second message is dropped";
    EXPECT_EQ(popup->iconImage->GetSprite().path, idleIcon) << "the first row of a type wins";
    // The icon takes the size of its image, read from the header written above.
    EXPECT_EQ(popup->iconImage->GetComponent<engine::RectTransform>()->SizeDelta(), engine::Vector2(96, 64));
    // Right after Notify the pop-up is active but still has its hidden look, transparent and at
    // the upper position.
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_EQ(Position(), engine::Vector2(0, 1200));

    Run(0.6f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(Position(), engine::Vector2(0, 700));
    // Fade-in, the 2 s hold and fade-out together end between 2.8 s and 3.1 s, so the requested
    // duration does not include the fades.
    Run(2.2f);  // 2.8 s: fading out
    EXPECT_LT(group->Alpha(), 1.0f);
    EXPECT_TRUE(module->IsNotifying());
    Run(0.3f);  // 3.1 s: gone
    EXPECT_FALSE(module->IsNotifying());
    EXPECT_FALSE(popup->IsNotifying());
    EXPECT_FALSE(Shown());

    // Idle again: an unforced message is taken; a type without a row shows no icon.
    module->Notify("Third", false, 1.0f, NotificationIconType::Warning);
    EXPECT_EQ(popup->text->GetText(), "Third");
    EXPECT_TRUE(popup->iconImage->GetSprite().Empty());
}

TEST_F(NotificationTest, AForcedMessageReplacesTheShownOneAtOnce) {
    module->Notify("Old", false, 2.0f, NotificationIconType::Idle);
    // Long enough for the old message to be fully shown, and well before its own end at about 3 s.
    Run(1.5f);
    ASSERT_FLOAT_EQ(group->Alpha(), 1.0f);
    module->Notify("New", true, 2.0f, NotificationIconType::Warning);
    EXPECT_EQ(popup->text->GetText(), "New");
    EXPECT_TRUE(popup->iconImage->GetSprite().Empty());
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f) << "fades in again from the hidden look";
    EXPECT_EQ(Position(), engine::Vector2(0, 1200));
    // This is 3.5 s after the old message began but 2 s into the new one, so a leftover timer of
    // the old one would have hidden the pop-up by now.
    Run(2.0f);  // past the old message's end
    EXPECT_TRUE(Shown()) << "the old hold is abandoned";
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    Run(1.1f);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(module->IsNotifying());
}

TEST_F(NotificationTest, ATapOrAnUpwardDragSendsItAway) {
    module->Notify("Swipe me", true, 2.0f, NotificationIconType::Idle);
    Run(0.6f);
    // Neither a drag up by 20 nor one down by 80 is enough. The limit lies just above 20, as the
    // 21 below already sends the pop-up away.
    for (float dy : {20.0f, -80.0f}) {
        popup->OnDrag(Drag(dy));
        EXPECT_TRUE(popup->IsNotifying()) << "dy " << dy;
    }
    popup->OnDrag(Drag(21.0f));
    EXPECT_FALSE(popup->IsNotifying());
    EXPECT_TRUE(module->IsNotifying()) << "busy until the fade-out ends";
    // The pop-up is already leaving, but the manager is still busy, so an unforced message is
    // dropped here too.
    module->Notify("Dropped", false, 2.0f, NotificationIconType::Idle);
    EXPECT_EQ(popup->text->GetText(), "Swipe me");
    Run(0.6f);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(module->IsNotifying());

    // A tap during the fade-in jumps to the shown look and fades out from there.
    module->Notify("Tap me", false, 2.0f, NotificationIconType::Idle);
    // Stops partway through the fade-in, where the alpha is still below 0.9. A higher value after
    // the tap therefore comes from the jump to the shown look.
    Run(0.2f);
    ASSERT_LT(group->Alpha(), 0.9f);
    Tap(Centre(&popup->gameObject()));
    Frames(1);  // the fade-out made during the tap's frame moves from the next one
    EXPECT_GT(group->Alpha(), 0.9f);
    EXPECT_GT(Position().y, 650.0f);
    Run(0.6f);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(module->IsNotifying());
}

}  // namespace
