#pragma once
// The play scene's registry and seller of player-placed flexible gates. It counts the gates of the
// current chunk (the count starts again with every chunk), prices the next one from a list indexed by
// that count, refuses a purchase when the money wallet cannot pay or the level's gate limit is reached
// (telling the player why), and otherwise builds a gate from its template on the first free gate spawn
// point of the current chunk, charges the price, registers and sets up the gate and announces it.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

namespace engine {
class Collider;
class FeedbackPlayer;
class GameObject;
class Prefab;
class TypeRegistry;
}  // namespace engine

namespace kit {
class Wallet;
}

namespace game {

class FlexibleGate;
class Level;
class LevelChunk;
class LevelManager;

class GatesManager : public engine::Component {
public:
    /// Radius around a spawn point within which a collider of `gateLayer` makes it occupied.
    static constexpr float kSpawnPointRadius = 0.25f;

    /// Raised after a gate has been bought.
    engine::Event<> OnGatesChanged;

    /// The live manager of the play scene, or nullptr.
    static GatesManager* Instance() { return s_instance; }

    /// Layers on which gates occupy spawn points.
    engine::LayerMask gateLayer = engine::LayerMask::None();
    /// The wallet that pays.
    kit::Wallet* moneyWallet = nullptr;
    /// What a purchase builds (its root carries a FlexibleGate).
    engine::Prefab* flexibleGatePrefab = nullptr;
    /// Effect built where a bought gate is placed (it ends itself).
    engine::Prefab* spawnGateParticle = nullptr;
    /// Played on each purchase.
    engine::FeedbackPlayer* spawnNewGateFeedbacks = nullptr;
    /// Price of the next gate by the number of registered gates; the last entry repeats beyond the end.
    std::vector<int32_t> gatesPrice = {0,    50,   200,  450,  800,  1400, 2000, 2500, 3200,
                                       3900, 4600, 5500, 6600, 7200, 8200, 9100, 11000};

    /// The registered gates of the current chunk.
    const std::vector<FlexibleGate*>& AllGates() const { return _allGates; }
    /// The price of the next gate.
    int32_t GetNextGatePrice() const;
    /// True when the registered gates reach the current level's limit.
    bool HasReachedMaxGates();
    /// Whether a gate may be bought now: money first, then the limit; with `fireNotification` the
    /// refusal is shown to the player.
    bool CanSpawnNewGate(bool fireNotification);
    /// Counts `gate` (once) and sets it up with the current chunk's tube setting.
    void RegisterNewGate(FlexibleGate* gate);
    /// The purchase: the new gate in `resultGate` and true, or nullptr and false when refused.
    bool SpawnNewFlexibleGate(FlexibleGate*& resultGate);
    /// Where the next gate goes: the first free spawn point of the current chunk, or one drawn at random
    /// when all are taken; nullptr when the chunk has none.
    engine::GameObject* GetSpawnPoint();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    static void Register(engine::TypeRegistry& registry);

private:
    Level* CurrentLevel();
    void OnLevelChunkChanged(LevelChunk* chunk);
    void Notify(const char* text) const;

    static inline GatesManager* s_instance = nullptr;
    engine::Ref<LevelManager> _levelManager;
    engine::Subscription _chunkChanged;
    std::vector<FlexibleGate*> _allGates;
    std::vector<engine::Collider*> _overlaps;  // the spawn point test's results, kept between purchases
};

}  // namespace game
