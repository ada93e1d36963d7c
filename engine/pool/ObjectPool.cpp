/*
 * Tracks each built object in a slot and moves slot indices between lists: active while spawned,
 * free while waiting, unused once the object is gone. A map from address to slot lets callers pass
 * plain object pointers. Objects destroyed elsewhere send no notice; their slots are recycled when
 * Spawn or DespawnAll next comes upon them.
 */
#include "engine/pool/ObjectPool.h"

#include "engine/content/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

ObjectPool::ObjectPool(Factory factory, size_t prewarm) : _factory(std::move(factory)) {
    if (prewarm > 0) Prewarm(prewarm);
}

ObjectPool::ObjectPool(const Prefab& prefab, size_t prewarm) : ObjectPool(prefab.Factory(), prewarm) {}

// Gives -1 for null, for an object the pool did not build and for one that has died, so Owns and
// Despawn need no checks of their own.
int ObjectPool::SlotOf(const GameObject* object) const {
    if (!object) return -1;
    auto it = _lookup.find(object);
    if (it == _lookup.end()) return -1;
    const Slot& s = _slots[it->second];
    // The address may belong to a newer object once ours died.
    if (s.object.Get() != object) return -1;
    return static_cast<int>(it->second);
}

bool ObjectPool::Owns(const GameObject* object) const {
    return SlotOf(object) >= 0;
}

void ObjectPool::RemoveActive(uint32_t slot) {
    Slot& s = _slots[slot];
    if (!s.active) return;
    uint32_t last = _active.back();
    // The last entry fills the gap, so removal takes constant time but does not keep order: taking
    // slot 4 out of {4, 7, 9} leaves {9, 7}. The moved slot's activeIndex must follow, or its own
    // removal would hit the wrong entry.
    _active[s.activeIndex] = last;
    _slots[last].activeIndex = s.activeIndex;
    _active.pop_back();
    s.active = false;
}

// The slot must already be out of _free, as Spawn ensures by popping it first; otherwise it would
// be on two lists at once.
void ObjectPool::Forget(uint32_t slot) {
    Slot& s = _slots[slot];
    RemoveActive(slot);
    auto it = _lookup.find(s.raw);
    // A newer object may have been built at the same address, and the key then leads to its slot
    // and must stay.
    if (it != _lookup.end() && it->second == slot) _lookup.erase(it);
    s.object.Reset();
    s.raw = nullptr;
    _unused.push_back(slot);
}

GameObject* ObjectPool::Build() {
    if (!_factory) {
        Log::Error("ObjectPool: no factory is set; nothing to spawn");
        return nullptr;
    }
    GameObject* g = _factory();
    if (!g) {
        Log::Error("ObjectPool: the factory built no object");
        return nullptr;
    }
    uint32_t slot;
    if (!_unused.empty()) {
        slot = _unused.back();
        _unused.pop_back();
    } else {
        slot = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    // Taken only after emplace_back, which may move the slots and leave earlier references
    // dangling.
    Slot& s = _slots[slot];
    s.object = g;
    s.raw = g;
    s.active = false;
    _lookup[g] = slot;
    return g;
}

GameObject* ObjectPool::Spawn(const Vector3& position, const Quaternion& rotation) {
    while (!_free.empty()) {
        uint32_t slot = _free.back();
        _free.pop_back();
        Slot& s = _slots[slot];
        GameObject* g = s.object.Get();
        if (!g || g->IsBeingDestroyed()) {
            Forget(slot);
            continue;
        }
        // Placed first, so enable hooks (and physics) see the new pose.
        g->transform().SetPositionAndRotation(position, rotation);
        // Booked as active before SetActive, so an enable hook can already despawn the object. The
        // slot reference is not used after that call, since a hook that spawns may grow _slots.
        s.active = true;
        s.activeIndex = static_cast<uint32_t>(_active.size());
        _active.push_back(slot);
        g->SetActive(true);
        return g;
    }
    GameObject* g = Build();
    if (!g) return nullptr;
    uint32_t slot = _lookup[g];
    Slot& s = _slots[slot];
    g->transform().SetPositionAndRotation(position, rotation);
    s.active = true;
    s.activeIndex = static_cast<uint32_t>(_active.size());
    _active.push_back(slot);
    if (!g->ActiveSelf()) g->SetActive(true);
    return g;
}

bool ObjectPool::Despawn(GameObject* object) {
    int found = SlotOf(object);
    if (found < 0) return false;
    uint32_t slot = static_cast<uint32_t>(found);
    if (!_slots[slot].active) return false;
    // The books are settled before the disable hooks run, so a second Despawn from a hook finds
    // the slot inactive and returns false.
    RemoveActive(slot);
    _free.push_back(slot);
    object->SetActive(false);
    return true;
}

void ObjectPool::DespawnAll() {
    // Bounded: disable hooks may spawn again; those stay out.
    for (size_t n = _active.size(); n > 0 && !_active.empty(); --n) {
        uint32_t slot = _active.back();
        GameObject* g = _slots[slot].object.Get();
        // A dead object cannot be passed to Despawn, so its slot is recycled directly.
        if (!g) {
            Forget(slot);
            continue;
        }
        Despawn(g);
    }
}

void ObjectPool::Prewarm(size_t count) {
    // `count` is a total, not an addition: with 2 waiting, Prewarm(5) builds 3. A failed build
    // ends the loop, which would otherwise never finish.
    while (_free.size() < count) {
        GameObject* g = Build();
        if (!g) return;
        g->SetActive(false);
        _free.push_back(_lookup[g]);
    }
    // Room to have every object out at once: spawning what was built ahead allocates nothing.
    _active.reserve(_slots.size());
}

}  // namespace engine
