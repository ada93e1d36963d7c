/*
 * Sells gates as a run of checks followed by changes: money and limit first, then a spawn point,
 * the prefab and the built object, and only after these is the gate registered, charged for and
 * announced. The list of registered gates drives both the price and the limit, so whatever adds to
 * it or clears it moves both. RegisterNewGate is the one place that adds to the list, and it also
 * runs the gate's Setup.
 */
#include "game/gatesystem/GatesManager.h"

#include <algorithm>
#include <string>

#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/Level.h"
#include "game/core/LevelChunk.h"
#include "game/core/LevelManager.h"
#include "game/gatesystem/FlexibleGate.h"
#include "kit/modules/notification/NotificationManager.h"
#include "kit/modules/wallet/Wallet.h"

namespace game {

void GatesManager::OnCreate() {
    s_instance = this;
}

void GatesManager::OnStart() {
    _levelManager = LevelManager::Instance();
    if (Level* level = CurrentLevel())
        _chunkChanged = level->OnLevelChunkChanged.Subscribe(this, &GatesManager::OnLevelChunkChanged);
}

void GatesManager::OnDestroy() {
    // Another manager may have taken over the pointer since, and it must stay reachable when this
    // one goes.
    if (s_instance == this) s_instance = nullptr;
}

void GatesManager::OnLevelChunkChanged(LevelChunk*) {
    // The gates stay in the world; counting, prices and the limit start again for the new chunk.
    _allGates.clear();
}

Level* GatesManager::CurrentLevel() {
    // Looked up again whenever the stored reference is empty, so a level manager that appears
    // after OnStart, or replaces a destroyed one, is still found.
    if (!_levelManager.Get()) _levelManager = LevelManager::Instance();
    LevelManager* manager = _levelManager.Get();
    return manager ? manager->CurrentLevel() : nullptr;
}

int32_t GatesManager::GetNextGatePrice() const {
    // An empty list makes gates free, and leaving here also keeps `size() - 1` below from wrapping
    // round.
    if (gatesPrice.empty()) return 0;
    // The gate count is the index, held at the last entry. With the default 17 prices, no gates
    // gives 0, three gates give 450, and 17 or more give 11000.
    const size_t index = std::min(_allGates.size(), gatesPrice.size() - 1);
    return gatesPrice[index];
}

bool GatesManager::HasReachedMaxGates() {
    const Level* level = CurrentLevel();
    // Without a level there is nowhere to put a gate.
    if (!level) return true;
    // Widened to a signed type so that the unsigned size is not compared directly with the level's
    // limit.
    return static_cast<int64_t>(_allGates.size()) >= level->MaxGatesInLevel();
}

void GatesManager::Notify(const char* text) const {
    if (kit::NotificationManager* notifications = kit::NotificationManager::Instance())
        notifications->Notify(text, true, 2.0f, kit::NotificationIconType::Idle);
}

bool GatesManager::CanSpawnNewGate(bool fireNotification) {
    const int32_t price = GetNextGatePrice();
    // A missing wallet refuses the purchase just as one that cannot pay does, but it is also
    // logged, since the player's message alone would hide the setup error.
    if (!moneyWallet || !moneyWallet->Has(price)) {
        if (!moneyWallet)
            engine::Log::Error(engine::Log::Named("GatesManager", gameObject().Name()) + ": no moneyWallet");
        if (fireNotification) Notify("No Enough Money!");
        return false;
    }
    if (HasReachedMaxGates()) {
        if (fireNotification) Notify("Reached Max Gates in this Level");
        return false;
    }
    return true;
}

void GatesManager::RegisterNewGate(FlexibleGate* gate) {
    // Registering a gate already in the list does nothing, so it neither raises the price again
    // nor repeats Setup. After a chunk change has cleared the list, the same gate would be
    // accepted anew.
    if (!gate || std::find(_allGates.begin(), _allGates.end(), gate) != _allGates.end()) return;
    _allGates.push_back(gate);
    const Level* level = CurrentLevel();
    const LevelChunk* chunk = level ? level->CurrentChunk() : nullptr;
    // Without a current chunk the gate is given a tube.
    gate->Setup(this, chunk ? chunk->UseTube() : true);
}

engine::GameObject* GatesManager::GetSpawnPoint() {
    const Level* level = CurrentLevel();
    if (!level) return nullptr;
    const std::vector<engine::GameObject*>& points = level->GateSpawnPoints();
    engine::PhysicsWorld* physics = engine().GetSystem<engine::PhysicsWorld>();
    size_t count = 0;
    for (engine::GameObject* point : points) {
        if (!point) continue;
        ++count;
        // Without physics there is no way to test for occupancy, so the first point that exists is
        // taken.
        if (!physics) return point;
        if (physics->OverlapSphere(point->transform().Position(), kSpawnPointRadius, _overlaps, gateLayer,
                                   true) == 0)
            return point;
    }
    if (count == 0) return nullptr;
    // Every point is taken: the gate goes onto one of them, drawn with equal chance.
    int pick = engine().random().Range(0, static_cast<int>(count));
    // Empty entries do not use up the draw, matching how `count` was built. For the points A,
    // null, B the count is 2, and a pick of 1 passes A, skips the gap and returns B.
    for (engine::GameObject* point : points)
        if (point && pick-- == 0) return point;
    return nullptr;
}

bool GatesManager::SpawnNewFlexibleGate(FlexibleGate*& resultGate) {
    // Cleared first, so that each early return below leaves the caller with nullptr.
    resultGate = nullptr;
    if (!CanSpawnNewGate(true)) return false;
    const std::string where = engine::Log::Named("GatesManager", gameObject().Name());
    engine::GameObject* point = GetSpawnPoint();
    if (!point) {
        engine::Log::Error(where + ": the current chunk has no gate spawn points");
        return false;
    }
    if (!flexibleGatePrefab) {
        engine::Log::Error(where + ": no flexibleGatePrefab");
        return false;
    }
    const engine::Vector3 at = point->transform().Position();
    engine::GameObject* object = flexibleGatePrefab->Instantiate(at, engine::IdentityRotation());
    FlexibleGate* gate = object ? object->GetComponent<FlexibleGate>() : nullptr;
    if (!gate) {
        engine::Log::Error(where + ": " + flexibleGatePrefab->File() + " has no FlexibleGate on its root");
        // The object is already in the world at this point, so a prefab without a gate has to be
        // removed again.
        if (object) engine().Destroy(object);
        return false;
    }
    // Priced before the new gate is counted. The gate is set up (its bar laid between its handles)
    // before it shrinks to grow in, so the bar grows with it.
    const int32_t price = GetNextGatePrice();
    RegisterNewGate(gate);
    gate->OnSpawn();
    // Charged only after the checks that can stop the purchase, so a failed one costs nothing. It
    // uses the price taken before registration, because GetNextGatePrice now gives that of the
    // following gate.
    moneyWallet->TryRemove(price, false);
    if (spawnNewGateFeedbacks) spawnNewGateFeedbacks->Play();
    // Listeners run with the new gate already in the list, so the count and next price they read
    // are current. The caller's `resultGate` is still nullptr here.
    OnGatesChanged.Invoke();
    if (spawnGateParticle)
        spawnGateParticle->Instantiate(gate->transform().Position(), engine::IdentityRotation());
    resultGate = gate;
    return true;
}

// With developer tools on, the G key buys a gate by the ordinary route, so price, limit and
// notifications apply as they do to the player.
void GatesManager::OnUpdate() {
    if (!engine().DeveloperTools()) return;
    const engine::TouchInput* input = engine().GetSystem<engine::TouchInput>();
    if (!input || !input->GetKeyDown(engine::Key::G)) return;
    FlexibleGate* gate = nullptr;
    SpawnNewFlexibleGate(gate);
}

void GatesManager::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<GatesManager>(
         "GatesManager",
         "Sells the player new flexible gates: the price rises with each gate in the chunk, within the "
         "level's limit, and the gate goes on a free spawn point.")
        .BS_FIELD(gateLayer, "Layers on which a gate occupies a spawn point.")
        .BS_FIELD(moneyWallet, "The wallet that pays.")
        .BS_FIELD(flexibleGatePrefab, "What a purchase builds (its root carries a FlexibleGate).")
        .BS_FIELD(spawnGateParticle, "Effect built where a bought gate is placed (it ends itself).")
        .BS_FIELD(spawnNewGateFeedbacks, "Played on each purchase.")
        .BS_FIELD(
            gatesPrice,
            "Price of the next gate by the number of gates bought; the last entry repeats beyond the end.",
            "money");
}

}  // namespace game
