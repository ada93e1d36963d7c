#pragma once
// Shows a score's current value or its best value and follows its changes while enabled.
#include "engine/core/Subscription.h"
#include "kit/modules/score/ScoreData.h"
#include "kit/ui/BaseDisplay.h"

namespace engine {
class TypeRegistry;
class Image;
}  // namespace engine

namespace kit {

class ScoreDisplay : public BaseDisplay {
public:
    ScoreData* scoreData = nullptr;
    /// Shows the score's sprite when set.
    engine::Image* scoreImage = nullptr;
    ScoreType scoreType = ScoreType::CurrentScore;

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    /// "ScoreDisplay => {name} - {type}".
    std::string GetDisplayName() const override;

    static void Register(engine::TypeRegistry& registry);

private:
    engine::Subscription _subscription;
};

}  // namespace kit
