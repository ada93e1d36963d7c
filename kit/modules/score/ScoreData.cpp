#include "kit/modules/score/ScoreData.h"

#include <algorithm>
#include <limits>

#include "engine/save/SaveStore.h"

namespace kit {

namespace {
// Scores stop at the ends of the 32-bit range instead of overflowing (undefined for signed integers).
int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

std::string ScoreData::StoreKey() const {
    return "BestScoreKey" + scoreID;
}

void ScoreData::SetCurrentScore(int32_t v) {
    if (v == _currentScore) return;
    _currentScore = v;
    OnScoreChanged.Invoke(v);
}

void ScoreData::SetBestScore(int32_t v) {
    if (v == _bestScore) return;
    _bestScore = v;
    OnBestScoreChanged.Invoke(v);
}

void ScoreData::UpdateBest() {
    if (_currentScore > _bestScore) {
        _hasBestScore = true;
        SetBestScore(_currentScore);
    } else {
        _hasBestScore = false;
    }
}

void ScoreData::Setup() {
    SetBestScore(engine::SaveStore::LoadInt(StoreKey(), startAmount));
    SetCurrentScore(startAmount);
    _hasChanged = false;
}

void ScoreData::Save(bool force) {
    if (!force && !_hasChanged) return;
    engine::SaveStore::SaveInt(StoreKey(), _bestScore);
    _hasChanged = false;
}

void ScoreData::Add(int32_t amount) {
    int32_t v = Saturate(int64_t{_currentScore} + amount);
    if (!allowBelow0 && v < 0) v = 0;
    SetCurrentScore(v);
    OnScoreModified.Invoke({_currentScore, _bestScore, amount, ModifyOperation::Add});
    UpdateBest();
    _hasChanged = true;
}

void ScoreData::Remove(int32_t amount) {
    int32_t v = Saturate(int64_t{_currentScore} - amount);
    if (!allowBelow0 && v < 0) v = 0;
    SetCurrentScore(v);
    OnScoreModified.Invoke({_currentScore, _bestScore, amount, ModifyOperation::Remove});
    UpdateBest();
    _hasChanged = true;
}

void ScoreData::SetScore(int32_t newScore) {
    if (!allowBelow0 && newScore < 0) newScore = 0;
    SetCurrentScore(newScore);
    OnScoreModified.Invoke({_currentScore, _bestScore, 0, ModifyOperation::Reset});
    UpdateBest();
    _hasChanged = true;
}

void ScoreData::ResetScore() {
    SetCurrentScore(startAmount);
    OnScoreModified.Invoke({_currentScore, _bestScore, 0, ModifyOperation::Reset});
    _hasChanged = true;
}

void ScoreData::ResetBestScore() {
    _hasBestScore = false;
    SetBestScore(startAmount);
    _hasChanged = true;
}

void ScoreData::ResetCompletely() {
    ResetBestScore();
    ResetScore();
}

}  // namespace kit
