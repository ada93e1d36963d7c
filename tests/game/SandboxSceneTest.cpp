// The Sandbox scene from the game's own content, played headless as a player would see it.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/fx/OutlineHighlight.h"
#include "engine/input/TouchInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialAsset.h"
#include "engine/ui/WorldText.h"
#include "game/ballsystem/BallManager.h"
#include "game/ballsystem/Goal.h"
#include "game/core/ColorManager.h"
#include "game/core/ColorPalette.h"
#include "game/gatesystem/FixMultiplyGate.h"
#include "game/gatesystem/FlexibleGate.h"
#include "game/gatesystem/FlexibleGateHandle.h"
#include "kit/modules/wallet/Wallet.h"
#include "tests/game/ContentSceneTest.h"

namespace {

using engine::Vector3;

// SetUp runs before each test, so every test starts from a newly loaded scene and may change
// money, health and gate lengths freely.
class SandboxSceneTest : public gametest::ContentSceneTest {
protected:
    void SetUp() override { LoadContentScene("Sandbox"); }
};

TEST_F(SandboxSceneTest, ASpawnerFeedsBothGatesIntoTheGoalWhichCountsAndPays) {
    // The search text leaves out the first letter so that it matches both "Error" and "error".
    EXPECT_FALSE(log.Contains("rror")) << "the scene loads cleanly";
    auto* balls = Find<game::BallManager>();
    auto* goal = Find<game::Goal>();
    auto* fixed = Find<game::FixMultiplyGate>();
    auto* flexible = Find<game::FlexibleGate>();
    ASSERT_TRUE(balls && goal && fixed && flexible);
    EXPECT_EQ(fixed->amountText->text, "X3");
    EXPECT_EQ(flexible->CurrentValue(), 4) << "set up at its start length";
    kit::Wallet* money = balls->moneyWallet;
    ASSERT_NE(money, nullptr);
    // Read before any frame runs, so the pay check below measures only what the goal earned and
    // holds for any starting amount.
    const float before = money->CurrentAmount();

    Frames(6 * 60);
    // The goal's lost health serves as the count of balls received; the label and the pay are both
    // checked against it. With 40 health lost, the wallet must have grown by exactly 80.
    const int received = goal->MaxHealth() - goal->CurrentHealth();
    EXPECT_GT(received, 20) << "one ball a second, times three, times four";
    EXPECT_EQ(goal->healthText->text, std::to_string(received) + "/" + std::to_string(goal->MaxHealth()));
    EXPECT_FLOAT_EQ(money->CurrentAmount() - before, 2.0f * static_cast<float>(received))
        << "2 per scoring ball";
    EXPECT_GT(balls->AllBalls().size(), static_cast<size_t>(received) / 2);
    EXPECT_FALSE(log.Contains("rror"));
}

TEST_F(SandboxSceneTest, DraggingTheFlexibleGatesHandleInThePlayPlaneShortensIt) {
    auto* gate = Find<game::FlexibleGate>();
    auto* camera = engine::Camera::Main(*engine);
    auto* input = engine->GetSystem<engine::TouchInput>();
    ASSERT_TRUE(gate && camera && input);
    const Vector3 from = gate->rightHandle->transform().Position();
    // The target lies one unit to the right of the left handle, so the gate ends at length 1,
    // where it multiplies by 6 instead of the 4 it starts with.
    const Vector3 to = gate->leftHandle->transform().Position() + Vector3(1.0f, 0.0f, 0.0f);
    input->InjectFingerDown(0, engine::Vector2(camera->WorldToScreenPoint(from)));
    // The press gets frames of its own, so the drag has begun before the finger first moves.
    Frames(2);
    EXPECT_TRUE(gate->IsDragging());
    EXPECT_TRUE(gate->rightHandle->outline->IsShown());
    // The finger covers the way in ten equal parts with a frame after each: i = 5 is halfway, and
    // i = 10 lands exactly on the target.
    for (int i = 1; i <= 10; ++i) {
        input->InjectFingerMove(
            0, engine::Vector2(camera->WorldToScreenPoint(from + (to - from) * (i / 10.0f))));
        Frames(1);
    }
    EXPECT_NEAR(gate->CurrentLength(), 1.0f, 0.02f);
    EXPECT_EQ(gate->CurrentValue(), 6);
    EXPECT_EQ(gate->valueText->text, "X6");
    input->InjectFingerUp(0, engine::Vector2(camera->WorldToScreenPoint(to)));
    Frames(1);
    EXPECT_FALSE(gate->IsDragging());
    EXPECT_FALSE(gate->rightHandle->outline->IsShown());
}

// Compares the materials with whatever palette is current rather than with fixed colours, so
// changing a palette's values does not break the test.
TEST_F(SandboxSceneTest, ThePaletteInForceColoursTheScenesSharedMaterials) {
    auto* colors = game::ColorManager::Instance();
    ASSERT_NE(colors, nullptr);
    const game::ColorPalette* p = colors->CurrentPalette();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(colors->wallMaterial->GetMaterial().GetColor("_BaseColor"), p->WallColor());
    EXPECT_EQ(colors->backgroundMaterial->GetMaterial().GetColor("_Color1"), p->BackgroundColor1());
    EXPECT_NE(colors->ballMaterial->GetMaterial().GetTexture("_BaseMap"), nullptr)
        << "the palette's ball texture";
    EXPECT_NE(colors->mainBackgroundMaterial->GetMaterial().GetTexture("_Grid"), nullptr);
    auto* gate = Find<game::FlexibleGate>();
    EXPECT_EQ(gate->gateColorGradient, p->GateGradient());
}

}  // namespace
