/*
 * Keeps a text equal to one number of a ScoreData, current or best. OnEnable picks the event that
 * matches scoreType, subscribes, then writes the value held at that moment; later changes arrive
 * through the lambdas. OnDisable ends the subscription, so anything missed while disabled is
 * caught up by the read in the next OnEnable.
 */
#include "kit/ui/ScoreDisplay.h"

#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

namespace kit {

void ScoreDisplay::OnStart() {
    if (scoreImage && scoreData) scoreImage->SetSprite(scoreData->ScoreSprite());
}

void ScoreDisplay::OnEnable() {
    BaseDisplay::OnEnable();
    if (!scoreData) {
        engine::Log::Warning("ScoreDisplay on " + gameObject().Path() + " has no scoreData");
        return;
    }
    if (scoreType == ScoreType::BestScore) {
        // The event reports only later changes, so the value held now has to be written separately
        // just below.
        _subscription = scoreData->OnBestScoreChanged.Subscribe(
            *this, [this](int32_t v) { UpdateText(std::to_string(v)); });
        UpdateText(std::to_string(scoreData->BestScore()));
    } else {
        _subscription = scoreData->OnScoreModified.Subscribe(
            *this, [this](ScoreData::ScoreModifyData d) { UpdateText(std::to_string(d.CurrentScore)); });
        UpdateText(std::to_string(scoreData->CurrentScore()));
    }
}

void ScoreDisplay::OnDisable() {
    _subscription.End();
}

std::string ScoreDisplay::GetDisplayName() const {
    // Without scoreData the name part stays empty, giving "ScoreDisplay =>  - CurrentScore".
    return "ScoreDisplay => " + (scoreData ? scoreData->ScoreName() : std::string()) + " - " +
           (scoreType == ScoreType::BestScore ? "BestScore" : "CurrentScore");
}

void ScoreDisplay::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<ScoreDisplay, BaseDisplay>(
         "ScoreDisplay", "Shows a score's current or best value and follows its changes while enabled.")
        .BS_FIELD(scoreData, "The score shown.")
        .BS_FIELD(scoreImage, "Shows the score's picture when set.")
        .BS_FIELD(scoreType, "The current score or the best one.");
}

}  // namespace kit
