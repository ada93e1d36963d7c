/*
 * Builds the level to play and drives the scene around it. OnCreate resets the per-level values,
 * picks or instantiates the level and subscribes to its chunk changes. Each change then blocks
 * play, glides the camera to the new focus point and, on arrival, clears the balls and allows play
 * again. WinGame and LoseGame share the _isGameOn flag, so whichever comes first ends the game and
 * later calls do nothing.
 */
#include "game/core/LevelManager.h"

#include <cstdio>
#include <string>

#include "engine/content/Prefab.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/render/CameraRig.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenEngine.h"
#include "game/ballsystem/BallManager.h"
#include "game/core/Level.h"
#include "game/core/LevelChunk.h"
#include "game/core/UpgradeableValue.h"
#include "kit/core/TarvelManager.h"
#include "kit/modules/gameloop/GameManager.h"
#include "kit/modules/levels/LevelsManager.h"
#include "kit/modules/wallet/Wallet.h"
#include "kit/modules/wallet/WalletsManager.h"

namespace game {

void LevelManager::OnCreate() {
    for (UpgradeableValue* value : upgradeableValues)
        if (value) value->Setup(gameObject().Name());
    // Set before the level is built and set up, so that code running during those steps can
    // already reach the manager through the instance.
    s_instance = this;
    if (kit::WalletsManager* wallets = kit::WalletsManager::Instance())
        if (kit::Wallet* money = wallets->Money()) money->ResetWallet();
    // A level placed in the scene takes precedence, and the saved progress is then not consulted.
    Level* level = customLevel ? customLevel : CreateLevel();
    _currentLevel = level;
    // CreateLevel has logged the reason. No level is announced and no chunk change is followed.
    if (!level) return;
    level->Setup();
    OnCurrentLevelChanged.Invoke(level);
    // After Setup, so the first chunk does not move the camera.
    _chunkChanged = level->OnLevelChunkChanged.Subscribe(this, &LevelManager::OnLevelChunkChanged);
}

Level* LevelManager::CreateLevel() {
    const std::string where = engine::Log::Named("LevelManager", gameObject().Name());
    if (levels.empty()) {
        engine::Log::Error(where + ": no levels to play");
        return nullptr;
    }
    // Level numbers start at 1, and this one is played when the scene has no progress module.
    int index = 1;
    if (kit::LevelsManager* progress = kit::LevelsManager::Instance()) {
        // The list's size is passed on before the index is asked for, so the index is read after
        // the module has been given the real count.
        progress->MatchLevelCount(static_cast<int32_t>(levels.size()), where);
        index = progress->CurrentLevelIndex();
    }
    if (index < 1 || index > static_cast<int>(levels.size())) {
        // An edited or old save file: the list has no such entry.
        engine::Log::Warning(where + ": saved level index " + std::to_string(index) + " is outside 1.." +
                             std::to_string(levels.size()) + "; playing level 1");
        index = 1;
    }
    // Turns the 1-based level number into a list position: level 1 is levels[0], and level 5 of 5
    // is levels[4].
    const engine::Prefab* prefab = levels[static_cast<size_t>(index - 1)];
    if (!prefab) {
        engine::Log::Error(where + ": levels entry " + std::to_string(index) + " is empty");
        return nullptr;
    }
    engine::GameObject* object = prefab->Instantiate(engine::Vector3(0.0f), engine::IdentityRotation());
    if (!object) {
        engine::Log::Error(where + ": level " + std::to_string(index) + " (" + prefab->File() +
                           ") could not be built");
        return nullptr;
    }
    Level* level = object->GetComponent<Level>();
    if (!level)
        engine::Log::Error(where + ": " + prefab->File() + " has no Level on its root object \"" +
                           object->Name() + "\"");
    // May still be null when the root carries no Level; OnCreate then stops as it does for the
    // other failures.
    return level;
}

void LevelManager::OnLevelChunkChanged(LevelChunk* chunk) {
    // Blocked for the whole glide; CameraArrived is the step that lifts it, so each path below has
    // to end there.
    SetCanPlay(false);
    if (chunkCompleteFeedbacks) chunkCompleteFeedbacks->Play();
    // Counts from 1 for the reader: the level has already stored its new index, so moving to its
    // second chunk (index 1) logs "Chunk 2 reached".
    LogPlayTime("Chunk " + std::to_string(_currentLevel ? _currentLevel->CurrentChunkIndex() + 1 : 0) +
                " reached");
    engine::TweenEngine* tweens = engine().GetSystem<engine::TweenEngine>();
    // The callback may run after this manager is destroyed, so it holds a reference it can test
    // instead of a bare this.
    engine::Ref<LevelManager> self(this);
    auto arrived = [self] {
        if (LevelManager* manager = self.Get()) manager->CameraArrived();
    };
    engine::GameObject* focus = chunk ? chunk->FocusPoint() : nullptr;
    if (!tweens || !virtualCamera || !focus) {
        if (!virtualCamera)
            engine::Log::Error(engine::Log::Named("LevelManager", gameObject().Name()) +
                               ": no virtualCamera to move");
        // With no glide to wait for, arrival is immediate. Returning without this call would leave
        // play blocked for good.
        arrived();
        return;
    }
    engine::Transform& rig = virtualCamera->transform();
    // A glide still running (a chunk completed during the last move) gives way to the new one.
    tweens->Kill(rig);
    // Only the height follows the chunk: a focus point at y = -20 with an offset of 2 sends the
    // rig to y = -18, and its x and z stay as they are.
    const float y = focus->transform().Position().y + cameraOffset.y;
    tweens->MoveY(rig, y, kCameraMoveSeconds).SetEase(engine::Ease::InOutSine).OnComplete(arrived);
}

void LevelManager::CameraArrived() {
    // Balls are cleared before play is allowed; in the other order, balls launched in answer to
    // the event would be removed at once.
    if (BallManager* balls = BallManager::Instance()) balls->DespawnAllBalls();
    SetCanPlay(true);
}

void LevelManager::SetCanPlay(bool value) {
    // Stored before the event is raised, so the flag already agrees with the value that
    // subscribers receive.
    _canPlay = value;
    OnCanPlay.Invoke(value);
}

void LevelManager::WinGame() {
    if (!_isGameOn) return;
    // Lowered before anything is played or broadcast, so a win or loss requested during those
    // calls is ignored.
    _isGameOn = false;
    kit::GameManager* game = kit::GameManager::Instance();
    // Without a game manager neither the feedback nor the log line appears, though the flag above
    // is already down.
    if (!game) return;
    if (winFeedbacks) winFeedbacks->Play();
    LogPlayTime("Level complete");
    game->WinGame();
}

void LevelManager::LogPlayTime(const std::string& what) const {
    // Designers time levels (and tools parse these lines) from the log of a debug build's runs.
    kit::GameManager* game = kit::GameManager::Instance();
    // The elapsed play time comes from the game manager, so without one there is nothing to log,
    // even in debug.
    if (!game || !kit::TarvelManager::UseDebug()) return;
    char seconds[96];
    // The closing colour tag sits inside this text while the opening one is added below, so only
    // the first time is coloured. snprintf cuts the text at the buffer's size instead of writing
    // past it.
    std::snprintf(seconds, sizeof seconds, "%.2f s</Color> of play (%.2f s since start)",
                  game->GameElapsedTime(), engine().time().UnscaledElapsed());
    engine::Log::Info(what + " => <color=White>" + seconds);
}

void LevelManager::LoseGame() {
    // Same guard as in WinGame: a loss after a win, or a second loss, has no effect.
    if (!_isGameOn) return;
    _isGameOn = false;
    if (kit::GameManager* game = kit::GameManager::Instance()) game->LoseGame();
}

void LevelManager::OnDestroy() {
    // Clears the pointer only if it is still this manager's, so a newer instance stays registered.
    if (s_instance == this) s_instance = nullptr;
}

void LevelManager::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<LevelManager>(
         "LevelManager",
         "Plays the saved level: builds it, follows its chunks with the camera, clears the balls between "
         "chunks, and wins when the last chunk is complete.")
        .BS_FIELD(cameraOffset, "Offset of the camera from a chunk's focus point; only y is used.", "units")
        .BS_FIELD(virtualCamera, "The camera rig moved between chunks.")
        .BS_FIELD(upgradeableValues, "Values set back to level 1 at every level.")
        .BS_FIELD(customLevel, "A level placed in the scene, played instead of the saved one when set.")
        .BS_FIELD(levels,
                  "The level cycle: entry k - 1 is level k (each a prefab whose root carries a Level).")
        .BS_FIELD(chunkCompleteFeedbacks,
                  "Played when a chunk is complete and the camera sets off to the next (optional).")
        .BS_FIELD(winFeedbacks, "Played when the last chunk is complete and the win is asked for (optional).")
        .BS_METHOD(WinGame)
        .BS_METHOD(LoseGame)
        .Check([](const LevelManager& m, engine::ReadContext& ctx) {
            if (m.customLevel) return;  // the list is not played
            engine::ReadContext::Scope list(ctx, "levels");
            // Stops here, since comparing an empty list with the progress module's count would
            // only add a second message about the same mistake.
            if (m.levels.empty()) {
                ctx.Error("no levels to play: list at least one level prefab (or set customLevel)");
                return;
            }
            for (size_t i = 0; i < m.levels.size(); ++i)
                if (!m.levels[i]) {
                    engine::ReadContext::Scope entry(ctx, i);
                    ctx.Error("an empty entry: the level at this place cannot be played");
                }
            // The progress module of the same scene cycles through the list.
            engine::Scene* scene = m.HasGameObject() ? m.gameObject().scene() : nullptr;
            // The comparison below needs the scene's other objects, so a manager that is in no
            // scene gets only the checks above.
            if (!scene) return;
            // Looks under each root for progress modules and compares counts: a levelsCount of 5
            // beside four listed levels is an error, since the module could then reach a level 5
            // that the list does not have.
            for (engine::GameObject* root : scene->Roots())
                for (kit::LevelsManager* progress : root->GetComponentsInChildren<kit::LevelsManager>(true))
                    if (progress->levelsCount != static_cast<int32_t>(m.levels.size()))
                        ctx.Error("LevelsManager \"" + progress->gameObject().Path() + "\" has levelsCount " +
                                  std::to_string(progress->levelsCount) + " for the " +
                                  std::to_string(m.levels.size()) + " levels listed here");
        });
}

}  // namespace game
