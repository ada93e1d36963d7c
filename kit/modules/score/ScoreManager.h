#pragma once
// The score module: one main score and a list of further scores, set up, reset and saved together.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "kit/core/ISave.h"
#include "kit/core/ISetup.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class ScoreData;

class ScoreManager : public engine::Component, public ISetup, public ISave {
public:
    static ScoreManager* Instance() { return s_instance; }

    ScoreData* mainScore = nullptr;
    std::vector<ScoreData*> scores;

    TarvelManager* GetTarvelManager() const override { return _tarvelManager; }
    void Setup(TarvelManager* manager) override;
    void Save() override;
    void OnDestroy() override;

    ScoreData* MainScore() const { return mainScore; }
    /// Registers a score chosen at run time (ignored when its identifier is known).
    void AddCustomScore(ScoreData* score);
    std::vector<ScoreData*>& GetAllScores() { return scores; }
    /// Finds a listed score by identifier (the main score only if it is listed too).
    bool TryGetScoreData(const std::string& scoreID, ScoreData*& score) const;
    /// ResetScore on the main score, then on every listed score.
    void ResetAllScores();

    static void Register(engine::TypeRegistry& registry);

private:
    static inline ScoreManager* s_instance = nullptr;
    std::map<std::string, ScoreData*> _scoreDic;
    TarvelManager* _tarvelManager = nullptr;
};

}  // namespace kit
