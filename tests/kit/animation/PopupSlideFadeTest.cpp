// The pop-up animations' fade and slide, both ways, on real time: FadeIn from alpha 0 at `from` to
// alpha 1 at `to` overshooting on the way (OutBack), FadeOut back with a dip before it leaves (InBack),
// each calling back once at the end, the longer duration deciding when.
#include <algorithm>

#include "kit/modules/ask/AskPopupAnimation.h"
#include "kit/modules/notification/NotificationPopupAnimation.h"
#include "kit/ui/UIKitFixture.h"

namespace {

using kit::AskPopupAnimation;
using kit::NotificationPopupAnimation;
using uikit::kFrame;

class PopupSlideFadeTest : public uikit::UIKitTest {
protected:
    engine::CanvasGroup* group = nullptr;
    engine::RectTransform* rect = nullptr;

    template <class T>
    T* Make() {
        engine.BeginBuild();
        engine::GameObject* g = Element("Popup");
        group = g->AddComponent<engine::CanvasGroup>();
        rect = g->GetComponent<engine::RectTransform>();
        T* animation = g->AddComponent<T>();
        animation->canvasGroup = group;
        animation->rectTransform = rect;
        animation->from = {0, 1200, 0};
        animation->to = {0, 700, 0};
        animation->duration = 0.2f;
        animation->moveDuration = 0.4f;
        engine.EndBuild();
        engine.time().SetTimeScale(0.0f);  // the game paused: the pop-up still moves
        return animation;
    }

    // Runs a routine of the animation's object for `seconds`, noting the slide's extremes.
    void Run(float seconds, float* lowest = nullptr, float* highest = nullptr) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) {
            engine.Step(kFrame);
            if (lowest) *lowest = std::min(*lowest, rect->AnchoredPosition().y);
            if (highest) *highest = std::max(*highest, rect->AnchoredPosition().y);
        }
    }
};

TEST_F(PopupSlideFadeTest, FadesAndSlidesInAndOutAndCallsBackOnceAtTheEnd) {
    auto* animation = Make<NotificationPopupAnimation>();
    int done = 0;
    animation->StartRoutine(animation->FadeIn([&] { ++done; }));
    Run(0.1f);
    EXPECT_GT(group->alpha, 0.1f);
    EXPECT_LT(group->alpha, 0.9f) << "half way through the fade";
    float lowest = 1e9f, highest = -1e9f;
    Run(0.2f, &lowest, &highest);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "the fade is the shorter part";
    EXPECT_EQ(done, 0) << "the slide is still going";
    Run(0.15f, &lowest, &highest);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(rect->AnchoredPosition().y, 700.0f, 0.01f);
    EXPECT_LT(lowest, 690.0f) << "OutBack overshoots past the shown position";

    animation->StartRoutine(animation->FadeOut([&] { ++done; }));
    highest = -1e9f;
    lowest = 1e9f;
    Run(0.45f, &lowest, &highest);
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_NEAR(rect->AnchoredPosition().y, 1200.0f, 0.01f);
    EXPECT_LT(lowest, 690.0f) << "InBack first pulls back past the shown position";
}

TEST_F(PopupSlideFadeTest, TheQuestionPopupRunsEitherWayAsItsOwnRoutine) {
    auto* animation = Make<AskPopupAnimation>();
    bool in = false, out = false;
    animation->AnimateIn([&] { in = true; });
    Run(0.45f);
    EXPECT_TRUE(in);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    animation->AnimateOut([&] { out = true; });
    Run(0.45f);
    EXPECT_TRUE(out);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_NEAR(rect->AnchoredPosition().y, 1200.0f, 0.01f);
}

}  // namespace
