// A material's colour property tweened on the tween engine.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MaterialTweens.h"
#include "engine/tween/TweenFixture.h"

using tweentest::TweenFixture;

namespace {

TEST_F(TweenFixture, MaterialColourChangesEveryUserAndOutlivesItsLastOwner) {
    auto material = std::make_shared<engine::Material>(engine::Shader::Gradient);
    material->SetColor("_Color1", engine::Color::Black());
    std::weak_ptr<engine::Material> watch = material;
    engine::Tween tw = MaterialColor(tweens, material, "_Color1", engine::Color(1, 0.5f, 0, 1), 1.0f)
                           .SetEase(engine::Ease::Linear);
    Run(0.5f);
    engine::Color mid = material->GetColor("_Color1");
    EXPECT_NEAR(mid.r, 0.5f, 0.02f);
    EXPECT_NEAR(mid.g, 0.25f, 0.02f);
    material.reset();  // the renderers let go: the running tween keeps it alive
    EXPECT_FALSE(watch.expired());
    Run(0.6f);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_TRUE(watch.expired()) << "released once the tween ends";
}

}  // namespace
