#include "engine/physics/internal/BatchedDynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace engine {

namespace {

// The island a manifold belongs to, as Bullet reads it: a static or kinematic body has none (-1).
int IslandOf(const btPersistentManifold& m) {
    const int tag = m.getBody0()->getIslandTag();
    return tag >= 0 ? tag : m.getBody1()->getIslandTag();
}

}  // namespace

// Bullet asks the pair cache's filter about every candidate of a motion sweep; the flag lets the filter
// tell a sweep from a new broadphase pair (no pair is added while these two run).
void BatchedDynamicsWorld::integrateTransforms(btScalar timeStep) {
    _sweeping = true;
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    _sweeping = false;
}

void BatchedDynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    _sweeping = true;
    btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    _sweeping = false;
}

void BatchedDynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    if (getNumConstraints() > 0 || !m_islandManager->getSplitIslands()) {
        btDiscreteDynamicsWorld::solveConstraints(info);
        return;
    }
    btDispatcher* dispatcher = getDispatcher();
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), dispatcher->getNumManifolds());
    btUnionFind& islands = m_islandManager->getUnionFind();
    islands.sortIslands();
    UpdateIslandSleeping();
    CollectManifolds();

    // The bodies of every island with an awake member, island after island.
    btCollisionObjectArray& objects = getCollisionObjectArray();
    const int elements = islands.getNumElements();
    _islandAwake.assign(static_cast<size_t>(elements), 0);
    _bodies.clear();
    for (int start = 0, end = 0; start < elements; start = end) {
        const int island = islands.getElement(start).m_id;
        const size_t first = _bodies.size();
        bool awake = false;
        for (end = start; end < elements && islands.getElement(end).m_id == island; ++end) {
            btCollisionObject* body = objects[islands.getElement(end).m_sz];
            _bodies.push_back(body);
            awake = awake || body->isActive();
        }
        if (awake)
            _islandAwake[static_cast<size_t>(island)] = 1;
        else
            _bodies.resize(first);
    }

    // Bullet's own quicksort by island: equal islands keep the order that sort gives them from the
    // dispatcher's order, and the solver's result follows that order.
    _byIsland.quickSort([](const IslandManifold& x, const IslandManifold& y) { return x.island < y.island; });
    _manifolds.clear();
    for (int i = 0; i < _byIsland.size(); ++i) {
        const IslandManifold& entry = _byIsland[i];
        const bool solved = entry.island >= 0 && entry.island < elements &&
                            _islandAwake[static_cast<size_t>(entry.island)] &&
                            entry.manifold->getNumContacts() > 0;
        if (solved) _manifolds.push_back(entry.manifold);
    }

    // Bullet solves even an empty batch: the bodies' forces reach their velocities in the solver.
    m_constraintSolver->solveGroup(_bodies.data(), static_cast<int>(_bodies.size()), _manifolds.data(),
                                   static_cast<int>(_manifolds.size()), nullptr, 0, info, m_debugDrawer,
                                   dispatcher);
    m_constraintSolver->allSolved(info, m_debugDrawer);
}

// An island whose bodies all want to sleep falls asleep together; a sleeping body in an island with an
// awake one is woken. The union-find elements are sorted by island.
void BatchedDynamicsWorld::UpdateIslandSleeping() {
    btUnionFind& islands = m_islandManager->getUnionFind();
    btCollisionObjectArray& objects = getCollisionObjectArray();
    const int elements = islands.getNumElements();
    for (int start = 0, end = 0; start < elements; start = end) {
        const int island = islands.getElement(start).m_id;
        for (end = start + 1; end < elements && islands.getElement(end).m_id == island; ++end) {
        }
        bool allSleeping = true;
        for (int e = start; e < end; ++e) {
            const btCollisionObject* body = objects[islands.getElement(e).m_sz];
            const int state = body->getActivationState();
            if (body->getIslandTag() == island && (state == ACTIVE_TAG || state == DISABLE_DEACTIVATION))
                allSleeping = false;
        }
        for (int e = start; e < end; ++e) {
            btCollisionObject* body = objects[islands.getElement(e).m_sz];
            if (body->getIslandTag() != island) continue;
            if (allSleeping) {
                body->setActivationState(ISLAND_SLEEPING);
            } else if (body->getActivationState() == ISLAND_SLEEPING) {
                body->setActivationState(WANTS_DEACTIVATION);
                body->setDeactivationTime(0.0f);
            }
        }
    }
}

// The manifolds that take part, in the dispatcher's order: those with an awake body whose bodies respond
// to contacts. A kinematic body wakes what it touches as the walk passes it, so a manifold further on
// already sees that body awake.
void BatchedDynamicsWorld::CollectManifolds() {
    btDispatcher* dispatcher = getDispatcher();
    _byIsland.resize(0);
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        btCollisionObject* a = const_cast<btCollisionObject*>(m->getBody0());
        btCollisionObject* b = const_cast<btCollisionObject*>(m->getBody1());
        if (a->getActivationState() == ISLAND_SLEEPING && b->getActivationState() == ISLAND_SLEEPING)
            continue;
        if (a->isKinematicObject() && a->getActivationState() != ISLAND_SLEEPING && a->hasContactResponse())
            b->activate();
        if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING && b->hasContactResponse())
            a->activate();
        if (dispatcher->needsResponse(a, b)) _byIsland.push_back({IslandOf(*m), m});
    }
}

}  // namespace engine
