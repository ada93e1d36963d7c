#pragma once
// A pool of objects built by one factory (a prefab's instantiate function, for instance). Spawning
// reuses a waiting object (placed, then activated, so its enable hooks run again) or builds a new one;
// despawning deactivates the object and keeps it for the next spawn. Reuse allocates nothing.
// The objects belong to their scene as usual: one destroyed elsewhere is simply forgotten.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Prefab;

class ObjectPool {
public:
    /// Builds one new object, active, or returns nullptr when it cannot.
    using Factory = std::function<GameObject*()>;

    ObjectPool() = default;
    explicit ObjectPool(Factory factory, size_t prewarm = 0);
    /// A pool of copies of `prefab` (which must outlive the pool).
    explicit ObjectPool(const Prefab& prefab, size_t prewarm = 0);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    /// Sets the factory used for objects built from now on.
    void SetFactory(Factory factory) { _factory = std::move(factory); }
    bool HasFactory() const { return static_cast<bool>(_factory); }

    /// An active object at the world position and rotation; nullptr (logged) when none can be built.
    GameObject* Spawn(const Vector3& position, const Quaternion& rotation = IdentityRotation());
    /// Deactivates an object of this pool and keeps it for reuse. Objects not from this pool, or
    /// already back, are left alone (returns false).
    bool Despawn(GameObject* object);
    /// Despawns every active object of this pool.
    void DespawnAll();
    /// Builds objects until at least `count` wait inactive.
    void Prewarm(size_t count);

    /// True if the object came from this pool and is alive.
    bool Owns(const GameObject* object) const;
    /// Spawned objects still out.
    size_t ActiveCount() const { return _active.size(); }
    /// Objects waiting for reuse.
    size_t InactiveCount() const { return _free.size(); }

private:
    struct Slot {
        Ref<GameObject> object;
        GameObject* raw = nullptr;  // the key in _lookup
        bool active = false;
        uint32_t activeIndex = 0;
    };

    GameObject* Build();
    int SlotOf(const GameObject* object) const;
    void Forget(uint32_t slot);
    void RemoveActive(uint32_t slot);

    Factory _factory;
    std::vector<Slot> _slots;
    std::vector<uint32_t> _free;    // inactive slots
    std::vector<uint32_t> _active;  // spawned slots
    std::vector<uint32_t> _unused;  // slots whose object is gone, for the next build
    std::unordered_map<const GameObject*, uint32_t> _lookup;
};

}  // namespace engine
