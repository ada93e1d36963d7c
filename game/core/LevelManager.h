#pragma once
// The play scene's owner of the level being played. When created it starts the level afresh (every
// upgradeable value back to level 1, the money wallet to its start amount), creates the level of the
// saved level index (or plays the custom level placed in the scene) and sets it up. Each time the
// level moves to its next chunk it blocks play, glides the camera rig down to that chunk over 2 s and,
// once there, clears every ball and allows play again. It asks the game loop to win (or lose) once.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

namespace engine {
class CameraRig;
class FeedbackPlayer;
class Prefab;
class TypeRegistry;
}  // namespace engine

namespace game {

class Level;
class LevelChunk;
class UpgradeableValue;

class LevelManager : public engine::Component {
public:
    /// Seconds of the camera's glide to a new chunk.
    static constexpr float kCameraMoveSeconds = 2.0f;

    /// Raised with the level when it has been created and set up.
    engine::Event<Level*> OnCurrentLevelChanged;
    /// Raised with false when play is blocked and with true when it is allowed again.
    engine::Event<bool> OnCanPlay;

    /// The live level manager of the play scene, or nullptr.
    static LevelManager* Instance() { return s_instance; }

    /// Offset of the camera from a chunk's focus point; only y is used (world units).
    engine::Vector3 cameraOffset{0.0f, -1.91f, 0.0f};
    /// The rig moved between chunks.
    engine::CameraRig* virtualCamera = nullptr;
    /// Values set back to level 1 at every level, with this object's name as their owner.
    std::vector<UpgradeableValue*> upgradeableValues;
    /// A level placed in the scene, played instead of the saved one when set.
    Level* customLevel = nullptr;
    /// The level cycle: entry k - 1 is level k (each a prefab whose root carries a Level).
    std::vector<engine::Prefab*> levels;
    /// Played when a chunk is complete and the camera sets off to the next one (optional).
    engine::FeedbackPlayer* chunkCompleteFeedbacks = nullptr;
    /// Played when the last chunk is complete and the win is asked for (optional).
    engine::FeedbackPlayer* winFeedbacks = nullptr;

    /// The level being played, or nullptr when none could be made.
    Level* CurrentLevel() const { return _currentLevel.Get(); }
    /// False while the camera moves to a new chunk.
    bool CanPlay() const { return _canPlay; }

    /// The last chunk is complete: asks the game loop to win, the first time only.
    void WinGame();
    /// Asks the game loop to lose, the first time only (no rule of play calls it).
    void LoseGame();

    int ExecutionOrder() const override { return -140; }
    void OnCreate() override;
    void OnDestroy() override;
    static void Register(engine::TypeRegistry& registry);

private:
    Level* CreateLevel();
    void OnLevelChunkChanged(LevelChunk* chunk);
    void CameraArrived();
    void SetCanPlay(bool value);
    void LogPlayTime(const std::string& what) const;

    static inline LevelManager* s_instance = nullptr;
    engine::Ref<Level> _currentLevel;
    engine::Subscription _chunkChanged;
    bool _canPlay = true;
    bool _isGameOn = true;
};

}  // namespace game
