/*
 * Runs a play-time count in OnUpdate and, when the count is full, has SpawnGift place a random
 * prefab at a random point of the current level. Tracking a gift clears _check, which stops the
 * count. The gift's death and a chunk change both lead to GiftGone, which drops the tracking and
 * restarts the count. OnCreate reads the game state and level index, and OnStart supplies the
 * level that SpawnGift depends on.
 */
#include "game/world/GiftManager.h"

#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fx/FeedbackPlayer.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/world/Gift.h"
#include "kit/modules/gameloop/GameManager.h"
#include "kit/modules/levels/LevelsManager.h"

namespace game {

void GiftManager::OnCreate() {
    s_instance = this;
    _timer = startTime;
    // The game loop of the scene is created before this (it runs at -150).
    if (kit::GameManager* game = kit::GameManager::Instance()) {
        _isGameOn = game->IsGameOn().Value();
        // The value is read before subscribing; otherwise _isGameOn would stay false until the
        // next change if a game is already on.
        _gameOn = game->IsGameOn().OnValueChanged.Subscribe(*this, [this](bool on) { _isGameOn = on; });
    }
    // Read only once, here. Without a LevelsManager the index stays 0, and OnUpdate then never
    // counts.
    if (kit::LevelsManager* levels = kit::LevelsManager::Instance())
        _currentLevelIndex = levels->CurrentLevelIndex();
}

void GiftManager::OnStart() {
    LevelManager* manager = LevelManager::Instance();
    Level* level = manager ? manager->CurrentLevel() : nullptr;
    if (!level) return;
    _level = level;
    // A new chunk starts a full interval afresh; the old chunk's gift stays there, untracked.
    _chunkChanged = level->OnLevelChunkChanged.Subscribe(*this, [this](LevelChunk*) { GiftGone(); });
}

void GiftManager::OnDestroy() {
    Untrack();
    // A later manager may have taken over s_instance in its OnCreate, so only the current holder
    // clears it.
    if (s_instance == this) s_instance = nullptr;
}

void GiftManager::OnUpdate() {
    if (!_isGameOn || !_check || _currentLevelIndex < 2) return;
    // Game time: the count stands still while the game is paused.
    _timer += engine().time().DeltaTime();
    if (_timer < spawnGiftEvery) return;
    // Reset before the attempt, so a failed spawn waits a whole interval before the next. With the
    // defaults, the count goes from 10 to 20, so the first attempt comes after 10 seconds and a
    // retry 20 seconds later.
    _timer = 0.0f;
    if (!CurrentGift()) SpawnGift();
}

void GiftManager::Untrack() {
    _giftDied.End();
    _currentGift.Reset();
}

void GiftManager::SpawnGift() {
    Untrack();
    Level* level = _level.Get();
    const auto* points = level ? &level->GiftSpawnPoints() : nullptr;
    if (giftPrefabs.empty() || !points || points->empty()) {
        // Authored data is missing: say what once, and keep waiting rather than fail every interval.
        if (!_reportedEmpty)
            engine::Log::Error("GiftManager '" + gameObject().Path() + "': a gift is due but " +
                               (giftPrefabs.empty()
                                    ? std::string("giftPrefabs is empty")
                                    : std::string("the current chunk has no gift spawn points")));
        _reportedEmpty = true;
        return;
    }
    // The result indexes the vector unchecked: with 3 prefabs the call is Range(0, 3) and must
    // yield 0, 1 or 2.
    engine::Random& random = engine().random();
    engine::Prefab* prefab =
        giftPrefabs[static_cast<size_t>(random.Range(0, static_cast<int>(giftPrefabs.size())))];
    engine::GameObject* point =
        (*points)[static_cast<size_t>(random.Range(0, static_cast<int>(points->size())))];
    // A null entry skips this turn silently; _check is still true, so another random pick follows
    // after the next interval.
    if (!prefab || !point) return;
    engine::GameObject* copy = prefab->Instantiate(point->transform().Position(), engine::IdentityRotation());
    Gift* gift = copy ? copy->GetComponent<Gift>() : nullptr;
    if (!gift) {
        engine::Log::Error("GiftManager '" + gameObject().Path() + "': prefab '" + prefab->Id() +
                           "' has no Gift on its root");
        if (copy) engine().Destroy(copy);
        return;
    }
    _currentGift = gift;
    // Untrack ends this subscription, so a gift left behind in an old chunk can break later
    // without resetting the count.
    _giftDied = gift->OnDie.Subscribe(this, &GiftManager::GiftGone);
    if (gift->spawnFeedbacks) gift->spawnFeedbacks->Play();
    if (spawnFeedbacks) spawnFeedbacks->Pause();
    // The count waits until this gift is gone.
    _check = false;
}

// Restarts from 0, not startTime, so the shorter first wait is not repeated. It also runs when no
// gift is alive: a chunk change at 15 seconds discards those 15.
void GiftManager::GiftGone() {
    Untrack();
    _timer = 0.0f;
    _check = true;
}

void GiftManager::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<GiftManager>(
         "GiftManager",
         "Spawns a gift at one of the chunk's gift points after a set time of play, on later levels.")
        .BS_FIELD(startTime,
                  "Where the count starts: the first gift comes spawnGiftEvery - startTime into play.", "s")
        .BS_FIELD(spawnGiftEvery, "Play time before a gift is spawned.", "s")
        .BS_FIELD(giftPrefabs,
                  "Gift templates (each root carries a Gift); one is picked at random for each spawn.")
        .BS_FIELD(spawnFeedbacks, "The manager's own effect set, paused whenever a gift is spawned.");
}

}  // namespace game
