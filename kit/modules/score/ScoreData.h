#pragma once
// A whole-number tally of the game under way with the best value ever reached, which is saved.
// A data asset shared by every scene.
#include <cstdint>
#include <string>

#include "engine/content/ContentPath.h"
#include "engine/content/DataAsset.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Event.h"
#include "kit/core/ModifyOperation.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

enum class ScoreType : int32_t { CurrentScore = 0, BestScore = 1 };

/// The names content and messages use for the values.
const engine::EnumTable<ScoreType>& NameTable(ScoreType);

class ScoreData : public engine::DataAsset {
public:
    struct ScoreModifyData {
        int32_t CurrentScore = 0;    // after the change
        int32_t BestScore = 0;       // as it stood before this operation's best-score update
        int32_t ModifiedAmount = 0;  // asked to add or remove; 0 for SetScore and ResetScore
        ModifyOperation Operation = ModifyOperation::Add;
    };

    std::string scoreID = "ScoreID";
    std::string scoreName = "Score Name";
    engine::SpritePath scoreSprite;
    int32_t startAmount = 0;
    bool allowBelow0 = false;

    engine::Event<int32_t> OnScoreChanged;
    engine::Event<ScoreModifyData> OnScoreModified;
    engine::Event<int32_t> OnBestScoreChanged;

    const std::string& ScoreID() const { return scoreID; }
    const std::string& ScoreName() const { return scoreName; }
    const engine::SpritePath& ScoreSprite() const { return scoreSprite; }
    int32_t CurrentScore() const { return _currentScore; }
    int32_t BestScore() const { return _bestScore; }
    /// Whether the latest Add, Remove or SetScore raised the best score.
    bool HasBestScore() const { return _hasBestScore; }

    /// Loads the best score; the current score starts at startAmount.
    void Setup();
    /// Writes the best score when forced or changed.
    void Save(bool force);
    void Add(int32_t amount);
    void Remove(int32_t amount);
    void SetScore(int32_t newScore);
    /// Current score back to startAmount; the best score stays.
    void ResetScore();
    void ResetBestScore();
    void ResetCompletely();

    /// "BestScoreKey" followed by the identifier.
    std::string StoreKey() const;

    static void Register(engine::TypeRegistry& registry);

private:
    void SetCurrentScore(int32_t v);
    void SetBestScore(int32_t v);
    void UpdateBest();

    bool _hasChanged = false;
    int32_t _currentScore = 0;
    int32_t _bestScore = 0;
    bool _hasBestScore = false;
};

}  // namespace kit
