/*
 * Drives the question pop-up on a small hand-built UI: asks questions, presses answers and checks
 * labels, layout, callbacks, visibility and time scale. The fixture wires an AskManager, a time
 * manager and an AskPopup whose answer buttons are copied from one template. Answers made by the
 * fixture append their text to a shared list, so the list's order is the order in which callbacks
 * ran. Most checks depend on running enough frames first, because the pop-up fades over time and
 * replaced buttons go away only at the end of a frame.
 */
#include <string>
#include <vector>

#include "engine/ui/LayoutGroup.h"
#include "kit/core/TarvelTimeManager.h"
#include "kit/modules/ask/AskManager.h"
#include "kit/modules/ask/AskPopup.h"
#include "kit/modules/ask/AskPopupAnimation.h"
#include "kit/modules/ask/Question.h"
#include "kit/ui/UIKitFixture.h"

using namespace kit;
using namespace uikit;

namespace {

// Set-up is done by hand here, without a root manager or a scene. Tests reach the game side
// through module and the screen side through popup.
class AskTest : public UIKitTest {
protected:
    AskManager* module = nullptr;
    AskPopup* popup = nullptr;
    engine::GameObject* answers = nullptr;  // the layout holding the template and its copies
    engine::GameObject* templ = nullptr;
    TarvelTimeManager* time = nullptr;
    std::vector<std::string> chosen;

    void SetUp() override {
        engine.BeginBuild();
        engine::GameObject* root = engine.CreateObject("Ask", &canvas->transform());
        module = root->AddComponent<AskManager>();
        time = root->AddComponent<TarvelTimeManager>();
        engine::GameObject* g = Element("Popup", root, {0, 0}, {900, 900});
        auto* animation = g->AddComponent<AskPopupAnimation>();
        animation->canvasGroup = g->AddComponent<engine::CanvasGroup>();
        animation->rectTransform = g->GetComponent<engine::RectTransform>();
        // The pop-up rests at 0 and starts 1500 units lower. The durations are not set here, so
        // the 0.6 s runs in the tests have to outlast the animation's defaults.
        animation->from = {0, -1500, 0};
        animation->to = {0, 0, 0};
        popup = g->AddComponent<AskPopup>();
        popup->popupAnimation = animation;
        popup->questionText = Element("Question", g)->AddComponent<engine::Text>();
        answers = Element("Answers", g, {0, -200}, {800, 500});
        auto* layout = answers->AddComponent<engine::LayoutGroup>();
        layout->spacing = 20;
        templ = ButtonObject("Answer", answers, {0, 0}, {600, 120});
        Element("Label", templ)->AddComponent<engine::Text>();
        // The button inside the layout doubles as the prefab. It stays the layout's first child,
        // which is why the copies start at sibling index 1.
        popup->answerButtonPrefab = templ->GetComponent<engine::Button>();
        module->askPopup = popup;
        engine.EndBuild();
        // No TarvelManager exists to call Setup, so both modules get it directly, with a null
        // manager, once the build is finished.
        time->Setup(nullptr);
        module->Setup(nullptr);
    }
    QuestionAnswer Answer(const std::string& text, engine::Color color) {
        // The text is captured by value, so the callback can run long after the argument is gone.
        // It also holds the fixture, so it must not outlive the test.
        return QuestionAnswer(text, color, [this, text] { chosen.push_back(text); });
    }
    Question ThreeWay() {
        return Question("Which one?", {Answer("Red", {1, 0, 0, 1}), Answer("Green", {0, 1, 0, 1}),
                                       Answer("Blue", {0, 0, 1, 1})});
    }
    // Reads the labels in the order of the pop-up's own button list. Each answer copy needs a Text
    // below it, because the result of the search is dereferenced unchecked.
    std::vector<std::string> Labels() {
        std::vector<std::string> out;
        for (engine::Button* b : popup->Buttons())
            out.push_back(b->gameObject().GetComponentInChildren<engine::Text>()->GetText());
        return out;
    }
    bool Shown() { return popup->gameObject().ActiveSelf(); }
};

TEST_F(AskTest, AnswersAppearInOrderAfterTheTemplateAndReplaceThePreviousOnes) {
    EXPECT_FALSE(templ->ActiveSelf()) << "the template hides when the pop-up is created";
    EXPECT_FALSE(Shown()) << "set-up hides the pop-up";
    // The two flags are, in order, whether the question freezes time and whether it is forced over
    // one already open.
    module->Ask(ThreeWay(), false, false);
    EXPECT_TRUE(module->IsAsking());
    EXPECT_TRUE(Shown());
    EXPECT_EQ(popup->questionText->GetText(), "Which one?");
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Red", "Green", "Blue"}));
    ASSERT_EQ(popup->Buttons().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        engine::GameObject& b = popup->Buttons()[i]->gameObject();
        EXPECT_EQ(b.transform().Parent(), &answers->transform());
        EXPECT_EQ(b.transform().SiblingIndex(), static_cast<int>(i) + 1) << "after the template";
        EXPECT_TRUE(b.ActiveSelf());
    }
    // The answer's colour lands on the button's Image. Index 2 is Blue, so the expected colour is
    // 0, 0, 1.
    EXPECT_EQ(popup->Buttons()[2]->gameObject().GetComponent<engine::Image>()->GetColor(),
              engine::Color(0, 0, 1, 1));
    Frames(1);
    // The layout stacks the copies from the top of its rectangle, 120 tall and 20 apart.
    float y0 = popup->Buttons()[0]->gameObject().GetComponent<engine::RectTransform>()->AnchoredPosition().y;
    float y1 = popup->Buttons()[1]->gameObject().GetComponent<engine::RectTransform>()->AnchoredPosition().y;
    // The first copy's centre lies half a button below the top: 500 - 60 = 440. The next is one
    // button and one gap lower: 440 - (120 + 20) = 300. The hidden template comes first among the
    // children yet takes no slot, or the first copy would sit at 300.
    EXPECT_FLOAT_EQ(y0, 500 - 60);
    EXPECT_FLOAT_EQ(y1, 500 - 60 - 140);

    // An unforced question while one is open is dropped; a forced one replaces text and buttons.
    module->Ask(Question("Ignored", {Answer("X", {1, 1, 1, 1})}), false, false);
    EXPECT_EQ(popup->questionText->GetText(), "Which one?");
    EXPECT_EQ(popup->Buttons().size(), 3u);
    module->Ask(Question("Two now", {Answer("Yes", {0, 0, 1, 1}), Answer("No", {1, 0, 0, 1})}), false, true);
    EXPECT_EQ(popup->questionText->GetText(), "Two now");
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Yes", "No"}));
    // The replaced buttons are destroyed only when the frame ends. Without this frame the child
    // count below could still include the three old ones.
    Frames(1);
    EXPECT_EQ(answers->transform().ChildCount(), 3u) << "the template and exactly two answers";
    EXPECT_FLOAT_EQ(
        popup->Buttons()[0]->gameObject().GetComponent<engine::RectTransform>()->AnchoredPosition().y,
        500 - 60);
}

TEST_F(AskTest, AnAnswerRunsItsCallbackRestoresTimeAndFadesThePopupOut) {
    module->Ask(ThreeWay(), true, false);
    EXPECT_FLOAT_EQ(engine.time().TimeScale(), 0.0f) << "the question freezes the game";
    EXPECT_EQ(module->CurrentQuestion()->Text(), "Which one?");
    // Time scale is 0 here, so reaching full alpha proves that the animation runs on unscaled
    // time.
    Run(0.6f);
    EXPECT_FLOAT_EQ(popup->GetComponent<engine::CanvasGroup>()->Alpha(), 1.0f) << "animates while frozen";
    Tap(Centre(&popup->Buttons()[1]->gameObject()));
    EXPECT_EQ(chosen, (std::vector<std::string>{"Green"}));
    EXPECT_FALSE(module->IsAsking());
    EXPECT_FLOAT_EQ(engine.time().TimeScale(), 1.0f);
    EXPECT_TRUE(Shown()) << "fading out";
    Run(0.6f);
    EXPECT_FALSE(Shown());

    // A question asked during the previous fade-out ends up shown and answerable.
    module->Ask(ThreeWay(), false, false);
    Run(0.6f);
    popup->Buttons()[0]->Click();
    // Long enough to start the fade-out but not to finish it, so the next question arrives in the
    // middle of it. The 1 s run afterwards leaves time for a late hide to show up as a failure.
    Run(0.2f);
    module->Ask(Question("Again?", {Answer("Sure", {0, 1, 0, 1})}), false, false);
    Run(1.0f);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(popup->GetComponent<engine::CanvasGroup>()->Alpha(), 1.0f);
    popup->Buttons()[0]->Click();
    EXPECT_EQ(chosen, (std::vector<std::string>{"Green", "Red", "Sure"}));
}

TEST_F(AskTest, AForcedQuestionDropsTheFirstOnesCallbacksAndItsFrozenTimeStays) {
    module->Ask(ThreeWay(), true, false);
    // Copied, because the second question replaces the pop-up's own list.
    std::vector<engine::Button*> old = popup->Buttons();
    module->Ask(Question("Second", {Answer("Only", {1, 1, 1, 1})}), false, true);
    for (engine::Button* b : old) b->Click();  // destroyed at the end of this frame, still clickable now
    EXPECT_TRUE(chosen.empty()) << "hidden buttons of the replaced question do nothing";
    popup->Buttons()[0]->Click();
    EXPECT_EQ(chosen, (std::vector<std::string>{"Only"}));
    // The replaced question was never answered, so nothing restored the time it froze, and
    // answering one that did not freeze leaves the scale alone. Compare the follow-up test, where
    // the first question is answered and time does come back.
    EXPECT_FLOAT_EQ(engine.time().TimeScale(), 0.0f) << "only the first question froze time";
}

// A nervous double tap, or a tap on another answer while the pop-up fades out, must not answer twice.
TEST_F(AskTest, AnAnswerIsTakenOncePerQuestion) {
    module->Ask(ThreeWay(), true, false);
    Run(0.6f);
    // Both points are taken while the pop-up is at rest, before the fade-out starts to move it, so
    // the later taps aim at where the player saw the buttons.
    const engine::Vector2 green = Centre(&popup->Buttons()[1]->gameObject());
    const engine::Vector2 blue = Centre(&popup->Buttons()[2]->gameObject());
    Tap(green);
    Frames(1);  // the second tap lands 0.05 s after the first
    Tap(green);
    Tap(blue);
    EXPECT_EQ(chosen, (std::vector<std::string>{"Green"}));
    EXPECT_FLOAT_EQ(engine.time().TimeScale(), 1.0f);
    Run(0.6f);
    EXPECT_FALSE(Shown());

    // The next question is answerable again.
    module->Ask(ThreeWay(), false, false);
    Run(0.6f);
    Tap(Centre(&popup->Buttons()[0]->gameObject()));
    EXPECT_EQ(chosen, (std::vector<std::string>{"Green", "Red"}));
}

// A follow-up asked from an answer's own callback is the question on screen afterwards: the first
// one's fade-out must not hide it, and time is frozen exactly while a freezing question is open.
TEST_F(AskTest, AFollowUpAskedFromAnAnswerStaysShownAndAnswerable) {
    struct Case {
        bool firstFreezes, followUpFreezes;
    };
    // All four combinations of the two flags. The label prints them as digits: 10 means that the
    // first question freezes and the follow-up does not.
    for (Case c : {Case{false, true}, Case{true, true}, Case{true, false}, Case{false, false}}) {
        const std::string label = std::to_string(c.firstFreezes) + std::to_string(c.followUpFreezes);
        chosen.clear();
        Question followUp("Sure?", {Answer("Yes", {0, 0, 1, 1})});
        // Captures followUp and c by reference. Both live until the end of this pass, and the tap
        // that runs the callback comes before that.
        auto go = [&] {
            chosen.push_back("Go");
            // Forced, so the follow-up is accepted whether or not the first question still counts
            // as open while its callback runs.
            module->Ask(followUp, c.followUpFreezes, true);
        };
        module->Ask(Question("First", {QuestionAnswer("Go", {0, 1, 0, 1}, go)}), c.firstFreezes, false);
        Run(0.6f);
        Tap(Centre(&popup->Buttons()[0]->gameObject()));
        // Covers the first question's fade-out as well as the follow-up's fade-in, so a hide that
        // comes late would be seen below.
        Run(1.0f);
        EXPECT_TRUE(Shown()) << label;
        EXPECT_TRUE(module->IsAsking()) << label;
        EXPECT_EQ(popup->questionText->GetText(), "Sure?") << label;
        EXPECT_FLOAT_EQ(popup->GetComponent<engine::CanvasGroup>()->Alpha(), 1.0f) << label;
        // Only the follow-up's own flag decides. In case 10 the scale must be 1, although the
        // first question had set it to 0.
        EXPECT_FLOAT_EQ(engine.time().TimeScale(), c.followUpFreezes ? 0.0f : 1.0f) << label;
        ASSERT_EQ(popup->Buttons().size(), 1u) << label;
        Tap(Centre(&popup->Buttons()[0]->gameObject()));
        EXPECT_EQ(chosen, (std::vector<std::string>{"Go", "Yes"})) << label;
        EXPECT_FALSE(module->IsAsking()) << label;
        EXPECT_FLOAT_EQ(engine.time().TimeScale(), 1.0f) << label;
        Run(0.6f);
        EXPECT_FALSE(Shown()) << label;
    }
}

}  // namespace
