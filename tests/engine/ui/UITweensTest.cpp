// The UI's tween shortcuts, run on the tween engine.
#include <gtest/gtest.h>

#include "engine/tween/TweenFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

using namespace engine;
using tweentest::TweenFixture;

namespace {

TEST_F(TweenFixture, UiShortcutsMoveOnlyTheirProperty) {
    GameObject* ui = engine.CreateObject("Panel");
    auto* rect = ui->AddComponent<RectTransform>();
    auto* group = ui->AddComponent<CanvasGroup>();
    auto* image = ui->AddComponent<Image>();
    rect->anchoredPosition = Vector2(5, 7);
    image->color = Color(1, 0, 0, 1);
    AnchorPosX(tweens, *rect, 40.0f, 0.5f);
    SizeDelta(tweens, *rect, Vector2(200, 80), 0.5f);
    // SetFrom writes its start value at once, not on the next step: alpha must read 0 below before
    // any time has run.
    Fade(tweens, *group, 1.0f, 0.5f).SetFrom(0.0f);
    EXPECT_EQ(group->alpha, 0.0f);
    Fade(tweens, *image, 0.0f, 0.5f);
    // Runs the full 0.5 s of the tweens, so each property must sit exactly on its end value.
    // AnchorPosX takes (5, 7) to (40, 7), and fading the image changes only the alpha of its red.
    Run(0.5f);
    EXPECT_EQ(rect->anchoredPosition, Vector2(40, 7));
    EXPECT_EQ(rect->sizeDelta, Vector2(200, 80));
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(image->color, Color(1, 0, 0, 0));
    ColorTo(tweens, *image, Color::Blue(), 0.5f);
    // The target is split: x and y go to anchoredPosition, while z goes to the transform's local
    // position.
    AnchorPos3D(tweens, *rect, Vector3(1, 2, 3), 0.5f);
    Run(0.5f);
    EXPECT_EQ(image->color, Color::Blue());
    EXPECT_EQ(rect->anchoredPosition, Vector2(1, 2));
    EXPECT_EQ(ui->transform().LocalPosition().z, 3.0f);
    // The tweens target the component they move.
    AnchorPosY(tweens, *rect, 9.0f, 0.5f);
    Fade(tweens, *group, 0.0f, 0.5f);
    EXPECT_TRUE(tweens.IsTweening(*rect));
    // A plain Kill leaves the value where it is, so the position still reads (1, 2) after the next
    // run. Passing true moves the target to its end value first, which takes alpha to 0. The
    // result counts the tweens killed.
    EXPECT_EQ(tweens.Kill(*rect), 1);
    EXPECT_EQ(tweens.Kill(*group, true), 1);
    EXPECT_EQ(group->alpha, 0.0f);
    Run(0.5f);
    EXPECT_EQ(rect->anchoredPosition, Vector2(1, 2));
    // A tween whose component is destroyed ends without completing.
    int complete = 0, kill = 0;
    Tween tw =
        ColorTo(tweens, *image, Color::Red(), 0.5f).OnComplete([&] { ++complete; }).OnKill([&] { ++kill; });
    // Stops halfway through the 0.5 s. The run after the destroy goes past the tween's natural
    // end, so a tween that had survived would have raised complete by then.
    Run(0.25f);
    engine.Destroy(image);
    Run(0.5f);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(complete, 0);
    EXPECT_EQ(kill, 1);
}

}  // namespace
