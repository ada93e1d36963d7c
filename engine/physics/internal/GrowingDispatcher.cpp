#include "engine/physics/internal/GrowingDispatcher.h"
namespace engine {

// Bullet's dispatcher takes every block from the pool its pool pointer names and frees a block to it
// when the block lies inside it: each call below points it at the right pool first.

GrowingDispatcher::GrowingDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    _manifolds.first = m_persistentManifoldPoolAllocator;
    _manifolds.capacity = _manifolds.first->getMaxCount();
    _algorithms.first = m_collisionAlgorithmPoolAllocator;
    _algorithms.capacity = _algorithms.first->getMaxCount();
}

btPoolAllocator* GrowingDispatcher::Pools::WithRoom() {
    if (first->getFreeCount() > 0) return first;
    for (auto& p : more)
        if (p->getFreeCount() > 0) return p.get();
    more.push_back(std::make_unique<btPoolAllocator>(first->getElementSize(), capacity));
    capacity *= 2;
    return more.back().get();
}

void GrowingDispatcher::Pools::Reserve(int count) {
    if (count <= capacity) return;
    more.push_back(std::make_unique<btPoolAllocator>(first->getElementSize(), count - capacity));
    capacity = count;
}

void GrowingDispatcher::Reserve(int manifolds, int algorithms) {
    m_manifoldsPtr.reserve(manifolds);
    _manifolds.Reserve(manifolds);
    _algorithms.Reserve(algorithms);
}

btPoolAllocator* GrowingDispatcher::Pools::Owner(void* ptr) {
    if (first->validPtr(ptr)) return first;
    for (auto& p : more)
        if (p->validPtr(ptr)) return p.get();
    return first;  // not pooled: Bullet frees it on its own
}

btPersistentManifold* GrowingDispatcher::getNewManifold(const btCollisionObject* b0,
                                                        const btCollisionObject* b1) {
    m_persistentManifoldPoolAllocator = _manifolds.WithRoom();
    _manifolds.Took();
    return btCollisionDispatcher::getNewManifold(b0, b1);
}

void GrowingDispatcher::releaseManifold(btPersistentManifold* manifold) {
    m_persistentManifoldPoolAllocator = _manifolds.Owner(manifold);
    --_manifolds.live;
    btCollisionDispatcher::releaseManifold(manifold);
}

void* GrowingDispatcher::allocateCollisionAlgorithm(int size) {
    // Larger than a pool block (no algorithm Bullet registers here is): Bullet allocates it itself.
    if (size <= _algorithms.first->getElementSize())
        m_collisionAlgorithmPoolAllocator = _algorithms.WithRoom();
    _algorithms.Took();
    return btCollisionDispatcher::allocateCollisionAlgorithm(size);
}

void GrowingDispatcher::freeCollisionAlgorithm(void* ptr) {
    m_collisionAlgorithmPoolAllocator = _algorithms.Owner(ptr);
    --_algorithms.live;
    btCollisionDispatcher::freeCollisionAlgorithm(ptr);
}

}  // namespace engine
