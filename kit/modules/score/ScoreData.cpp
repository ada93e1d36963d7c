#include "kit/modules/score/ScoreData.h"

#include <algorithm>
#include <limits>

#include "engine/content/TypeRegistry.h"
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
    // Strictly greater: equalling a best of 10 is no new best and clears the flag.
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
    // Widened to 64 bits before adding, so the sum itself cannot overflow: 2147483647 + 5 is
    // computed in full and then held at 2147483647.
    int32_t v = Saturate(int64_t{_currentScore} + amount);
    if (!allowBelow0 && v < 0) v = 0;
    SetCurrentScore(v);
    // Raised before UpdateBest. With best 10 and score 8, Add(5) reports 13, 10 and 5, and the
    // best becomes 13 afterwards.
    OnScoreModified.Invoke({_currentScore, _bestScore, amount, ModifyOperation::Add});
    UpdateBest();
    _hasChanged = true;
}

void ScoreData::Remove(int32_t amount) {
    int32_t v = Saturate(int64_t{_currentScore} - amount);
    // From 3, Remove(5) stops at 0, though the event still reports 5 as the amount.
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
    // No UpdateBest follows, so HasBestScore keeps the answer of the last scoring operation.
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

const engine::EnumTable<ScoreType>& NameTable(ScoreType) {
    using E = ScoreType;
    // Static, so the returned reference stays valid; the argument serves just to pick the
    // overload.
    static constexpr engine::EnumEntry<E> names[] = {{E::CurrentScore, "CurrentScore"},
                                                     {E::BestScore, "BestScore"}};
    static constexpr engine::EnumTable<E> table("ScoreType", names);
    return table;
}

void ScoreData::Register(engine::TypeRegistry& r) {
    r.RegisterAsset<ScoreData>("ScoreData",
                               "A score the player makes, with its best value saved on the device.")
        .BS_FIELD(scoreID, "The identifier; part of the save key and the lookup key.")
        .BS_FIELD(scoreName, "The name displays show.")
        .BS_FIELD(scoreSprite, "The picture displays show.")
        .BS_FIELD(startAmount, "The score after a reset, and the best score before anything is saved.")
        .BS_FIELD(allowBelow0, "Let the current score go below 0.")
        .BS_METHOD(ResetScore)
        .BS_METHOD(ResetBestScore)
        .BS_METHOD(ResetCompletely);
}

}  // namespace kit
