#include "kit/modules/score/ScoreManager.h"

#include "engine/content/TypeRegistry.h"
#include "kit/modules/score/ScoreData.h"

namespace kit {

void ScoreManager::Setup(TarvelManager* manager) {
    _tarvelManager = manager;
    s_instance = this;
    _scoreDic.clear();
    for (ScoreData* s : scores) {
        if (!s) continue;
        // emplace keeps an existing entry: when two listed scores share a scoreID, lookups return
        // the first, though both are still set up.
        _scoreDic.emplace(s->scoreID, s);
        s->Setup();
    }
    if (mainScore) mainScore->Setup();
}

void ScoreManager::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void ScoreManager::Save() {
    if (mainScore) mainScore->Save(false);
    for (ScoreData* s : scores)
        if (s) s->Save(false);
}

void ScoreManager::AddCustomScore(ScoreData* score) {
    // A score with a known identifier is not set up again either.
    if (!score || _scoreDic.count(score->scoreID)) return;
    _scoreDic.emplace(score->scoreID, score);
    scores.push_back(score);
    score->Setup();
}

bool ScoreManager::TryGetScoreData(const std::string& scoreID, ScoreData*& score) const {
    auto it = _scoreDic.find(scoreID);
    score = it == _scoreDic.end() ? nullptr : it->second;
    return score != nullptr;
}

void ScoreManager::ResetAllScores() {
    if (mainScore) mainScore->ResetScore();
    for (ScoreData* s : scores)
        if (s) s->ResetScore();
}

void ScoreManager::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<ScoreManager>(
         "ScoreManager",
         "The score module: one main score and further scores, set up, reset and saved together.")
        .BS_FIELD(mainScore, "The score the game adds to.")
        .BS_FIELD(scores, "The further scores; scores found by identifier are added at run time.")
        .BS_METHOD(ResetAllScores);
}

}  // namespace kit
