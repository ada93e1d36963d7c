/*
 * Keeps scene objects, their components and the engine systems alive and drives them through a
 * frame. Creation, enabling, starting and destruction are separate stages: CreateComponent runs
 * OnCreate, RefreshComponent puts a component on the run list and queues its start, and RunStarts
 * empties that queue during Step. Deferred destroys wait in queues until the end of Step, and dead
 * objects then stay in the graveyard until no pointer to them is needed. Builds hold creation
 * hooks back so that a whole tree exists before any hook runs. Because hooks can re-enter almost
 * any of this, flags are set before a hook is called and lists are walked by index or as copies.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"

namespace engine {

namespace {

// Head of a chain linked through _previous. With engine A alive, constructing B makes B current
// and remembers A; destroying B while it is current puts A back.
Engine* g_current = nullptr;

}  // namespace

Engine::Engine() : _platform(std::make_unique<Platform>()) {
    // A scene is active from the start, so CreateObject has somewhere to put its roots. The
    // persistent scene is held apart from _scenes, which is why AllRoots appends it separately.
    _scenes.push_back(std::make_unique<Scene>("Untitled", -1));
    _activeScene = _scenes.back().get();
    _persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    _previous = g_current;
    g_current = this;
}

// Objects go first while the systems still exist, so OnDisable and OnDestroy hooks can still look
// systems up. The systems are released last.
Engine::~Engine() {
    // Tear down every object with its hooks, roots of every scene in order.
    for (GameObject* root : AllRoots())
        if (root->IsAlive()) DestroyObjectNow(root);
    _routines.Clear();
    ReleaseGraveyard();
    _objects.clear();
    _systemCache.clear();
    _systems.clear();
    if (g_current == this) g_current = _previous;
}

Engine* Engine::Current() {
    return g_current;
}

// Null is ignored and the old platform stays, because platform() dereferences the pointer without
// a check.
void Engine::SetPlatform(std::unique_ptr<Platform> platform) {
    if (platform) _platform = std::move(platform);
}

// The counter is shared by the whole process, so a system type has the same slot number in every
// engine, while each engine keeps its own cache under that number.
size_t Engine::NewSystemSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

// The cast returns a T* as void*, already adjusted to the T part of the object, so GetSystem can
// turn it back with static_cast. A miss is cached too, as a known nullptr, which spares absent
// systems a repeated search.
void* Engine::FindSystem(size_t slot, void* (*cast)(EngineSystem*)) const {
    void* found = nullptr;
    for (auto& s : _systems)
        if ((found = cast(s.get()))) break;
    // Slots are numbered across types, so the cache may have to grow by several entries. Slot 4
    // with a cache of 2 makes it 5 long, and entries 2 and 3 stay unknown until they are looked
    // up.
    if (slot >= _systemCache.size()) _systemCache.resize(slot + 1);
    _systemCache[slot] = {found, true};
    return found;
}

void Engine::AdoptSystem(std::unique_ptr<EngineSystem> system) {
    system->_engine = this;
    _systems.push_back(std::move(system));
    // A type looked up and not found may be this one now; types found keep their first match.
    for (CachedSystem& c : _systemCache)
        if (!c.system) c.known = false;
}

// --- Objects ----------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name)));
    GameObject* g = owned.get();
    // The object remembers its index in _objects so that DestroyObjectNow can remove it without a
    // search.
    g->_slot = _objects.size();
    _objects.push_back(std::move(owned));
    if (parent) {
        // Only a root is given a _scene and an entry in the scene's root list. A child is reached
        // through its parent and takes over the parent's active state, so it starts inactive under
        // an inactive parent.
        g->_transform._parent = parent;
        parent->_children.PushBack(&g->_transform);
        g->_activeInHierarchy = parent->gameObject().ActiveInHierarchy();
    } else {
        g->_scene = _activeScene;
        _activeScene->_roots.PushBack(g);
    }
    if (_buildDepth > 0) {
        // The flag tells OnComponentAttached to leave this object's components to the end of the
        // build, and tells TakeBuildOrder which parents belong to the same build.
        g->_inBuild = true;
        _buildObjects.push_back(g);
    }
    return g;
}

void Engine::OnComponentAttached(Component* c) {
    c->_order = c->ExecutionOrder();
    // Systems hear of a contact listener right away, even during a build, when the component's own
    // OnCreate is still to come.
    if (c->HearsContacts())
        for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnContactListenerAdded(*c);
    if (c->_owner->_inBuild) return;  // EndBuild creates it in order
    if (_buildDepth > 0) {
        // The owner existed before the build, so walking the built objects would not find this
        // component. It is kept in a list of its own.
        _buildExtraComponents.push_back(c);
        return;
    }
    c->_sequence = ++_sequence;
    CreateComponent(c);
}

// The guard makes repeated calls harmless and skips anything already dying. _created is set before
// OnCreate, so a nested call cannot run the hook twice. OnCreate may destroy the component, hence
// the second check before enabling it.
void Engine::CreateComponent(Component* c) {
    if (c->_created || c->_destroyRequested || c->_owner->_destroyRequested || !c->IsAlive()) return;
    c->_created = true;
    c->OnCreate();
    if (c->IsAlive()) RefreshComponent(c);
}

void Engine::BeginBuild() {
    ++_buildDepth;
}

// Builds nest, and only the outermost end runs hooks. With a depth of 2, the first EndBuild just
// lowers it to 1. An end without a begin does nothing.
void Engine::EndBuild() {
    if (_buildDepth == 0) return;
    if (--_buildDepth > 0) return;
    // Hooks may destroy objects of this build (memory stays until the frame ends), so check each.
    for (auto& ref : TakeBuildOrder())
        if (Component* c = ref.Get()) CreateComponent(c);
}

void Engine::EndBuildInSteps() {
    if (_buildDepth == 0) return;
    if (--_buildDepth > 0) return;
    std::vector<Ref<Component>> order = TakeBuildOrder();
    // Appending keeps builds in the order they were closed: hooks still waiting from an earlier
    // build run before these.
    _creating.insert(_creating.end(), order.begin(), order.end());
}

bool Engine::CreateBuilt() {
    // By index: a hook may start another build in steps, which joins the end of the list.
    while (_creatingNext < _creating.size()) {
        // The cursor moves on before the hook runs, so a nested CreateBuilt call does not take the
        // same entry again. Time is checked only after a component is handled, which guarantees
        // progress on each call.
        if (Component* c = _creating[_creatingNext++].Get()) CreateComponent(c);
        if (FrameTimeUp()) break;
    }
    if (_creatingNext < _creating.size()) return false;
    _creating.clear();
    _creatingNext = 0;
    return true;
}

// Turns the open build into a list of components in hook order and resets the build's state. The
// lists are swapped out first, so a build started by a later hook begins with empty ones.
std::vector<Ref<Component>> Engine::TakeBuildOrder() {
    std::vector<GameObject*> objects;
    objects.swap(_buildObjects);
    std::vector<Component*> extra;
    extra.swap(_buildExtraComponents);

    // Hierarchy order: each root of the build depth first, own components before children.
    std::vector<Component*> order;
    std::vector<GameObject*> stack;
    for (GameObject* g : objects) {
        GameObject* parent = g->ParentObject();
        // An object whose parent is also in the build is visited from that parent. Starting from
        // it as well would list its components twice.
        if (parent && parent->_inBuild) continue;  // reached from its build root
        stack.push_back(g);
        while (!stack.empty()) {
            GameObject* cur = stack.back();
            stack.pop_back();
            for (auto& c : cur->_components)
                if (!c->_created) order.push_back(c.get());
            auto& kids = cur->_transform.Children();
            // Children are pushed last to first, so the first child is popped first and its whole
            // subtree comes before the second child.
            for (size_t i = kids.size(); i-- > 0;) stack.push_back(&kids[i]->gameObject());
        }
    }
    order.insert(order.end(), extra.begin(), extra.end());
    for (GameObject* g : objects) g->_inBuild = false;
    // Sequence numbers follow hierarchy order and are given before the sort, so they still break
    // ties later in RunStarts. Components with orders 0, -10 and 0 get sequences 1, 2, 3 on a
    // fresh engine and are created as second, first, third.
    for (Component* c : order) c->_sequence = ++_sequence;
    std::stable_sort(order.begin(), order.end(),
                     [](const Component* a, const Component* b) { return a->_order < b->_order; });
    return std::vector<Ref<Component>>(order.begin(), order.end());
}

// Marks the whole subtree at once, so RefreshComponent will not enable any part of it while the
// destroy waits in the queue.
void Engine::MarkDestroyRequested(GameObject* g) {
    g->_destroyRequested = true;
    for (auto& c : g->_components) c->_destroyRequested = true;
    for (Transform* t : g->_transform.Children()) MarkDestroyRequested(&t->gameObject());
}

// The mark also prevents double queueing. After Destroy on a parent, Destroy on its child in the
// same frame returns here, as the child goes with the parent.
void Engine::Destroy(GameObject* object) {
    if (!object || !object->IsAlive() || object->_destroyRequested) return;
    MarkDestroyRequested(object);
    _destroyObjects.push_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || !component->IsAlive() || component->_destroyRequested) return;
    component->_destroyRequested = true;
    _destroyComponents.push_back(component);
}

// Unlike Destroy, this does not stop at an object already marked, so a queued object can still be
// destroyed at once.
void Engine::DestroyImmediate(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    MarkDestroyRequested(object);
    DestroyObjectNow(object);
}

void Engine::DestroyImmediate(Component* component) {
    if (!component || !component->IsAlive()) return;
    component->_destroyRequested = true;
    DestroyComponentNow(component, true);
}

// Runs the end of a component's life in a fixed order: off the run list, OnDisable, routines
// stopped, OnDestroy, then invalidated. OnDisable runs only if the component was in effect and
// OnDestroy only if OnCreate was begun, so hooks stay paired.
void Engine::DestroyComponentNow(Component* c, bool removeFromOwner) {
    if (!c->IsAlive()) return;
    c->_destroyRequested = true;
    if (c->_enabledInEffect) {
        // Cleared before the hook, so a refresh or destroy from inside OnDisable does not call it
        // a second time.
        c->_enabledInEffect = false;
        _runList.Remove(*c);
        c->OnDisable();
    }
    _routines.StopOwner(c);
    if (c->_created) c->OnDestroy();
    _routines.StopOwner(c);  // OnDestroy must not leave routines behind either
    c->Invalidate();
    if (removeFromOwner) {
        auto& list = c->_owner->_components;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].get() == c) {
                // The memory moves to the graveyard instead of being freed, because the caller may
                // be one of this component's own hooks.
                _graveyardComponents.push_back(std::move(list[i]));
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
}

void Engine::DestroyObjectNow(GameObject* g) {
    if (!g->IsAlive()) return;
    MarkDestroyRequested(g);
    // Children first, so a parent's OnDestroy sees its subtree already gone (and not half-gone).
    while (!g->_transform._children.Empty()) {
        GameObject* child = &g->_transform.Children().back()->gameObject();
        // A live child detaches itself from this list while it is destroyed. A dead one would not,
        // so its entry is removed by hand, or the loop would never end.
        if (child->IsAlive()) {
            DestroyObjectNow(child);
        } else {
            g->_transform._children.Remove(&child->_transform);
        }
    }
    // The components stay in the object's list and are released with it. Removing them here would
    // change the list while it is being walked.
    for (auto& c : g->_components) DestroyComponentNow(c.get(), false);
    DetachFromParentOrScene(g);
    g->Invalidate();
    // The slot is read only now because the hooks above may have destroyed other objects, and
    // filling their gaps can move this one.
    size_t slot = g->_slot;
    std::unique_ptr<GameObject> owned = std::move(_objects[slot]);
    // The last object fills the gap, which keeps removal cheap but leaves _objects unordered. With
    // 5 objects and slot 1, the object from slot 4 moves to 1 and is told its new slot. The last
    // object itself needs no move, and moving it onto itself would leave a null to dereference.
    if (slot != _objects.size() - 1) {
        _objects[slot] = std::move(_objects.back());
        _objects[slot]->_slot = slot;
    }
    _objects.pop_back();
    _graveyardObjects.push_back(std::move(owned));
}

// Afterwards the object is in no child or root list, so the caller must either invalidate it or
// place it elsewhere, as DontDestroyOnLoad does.
void Engine::DetachFromParentOrScene(GameObject* g) {
    Transform& t = g->_transform;
    if (t._parent) {
        t._parent->_children.Remove(&t);
        t._parent = nullptr;
    } else if (g->_scene) {
        g->_scene->_roots.Remove(g);
    }
    g->_scene = nullptr;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    // The whole tree moves, even when a deep child is passed, because only roots belong to a
    // scene's list.
    GameObject* root = &object->_transform.Root().gameObject();
    if (root->_scene == _persistent.get()) return;
    DetachFromParentOrScene(root);
    root->_scene = _persistent.get();
    _persistent->_roots.PushBack(root);
}

namespace {

// Pairs `from` with `to`, then their components and their children, recursively.
void ForwardTree(GameObject& from, GameObject& to, std::vector<std::string>& unmatched) {
    Object::SetSuccessor(from, to);
    const auto& mine = from.Components();
    const auto& theirs = to.Components();
    for (size_t i = 0; i < mine.size(); ++i) {
        const Component& c = *mine[i];
        // The rank counts earlier components of the same type. For types A, B, A the last one has
        // rank 1 and pairs with the second A on the other object, whatever stands between them.
        size_t rank = 0;
        // Through references: clang warns of typeid on a dereferencing call (the web build is clang's).
        for (size_t j = 0; j < i; ++j) {
            const Component& before = *mine[j];
            rank += typeid(before) == typeid(c);
        }
        Component* match = nullptr;
        for (const auto& other : theirs) {
            const Component& candidate = *other;
            // The rank is lowered only on candidates of the right type, since the second test is
            // not reached for others.
            if (typeid(candidate) == typeid(c) && rank-- == 0) {
                match = other.get();
                break;
            }
        }
        if (match)
            Object::SetSuccessor(c, *match);
        else
            unmatched.push_back(from.Path() + "#" + std::to_string(i));
    }
    const auto& children = from.transform().Children();
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject& child = children[i]->gameObject();
        size_t rank = 0;
        // Siblings pair by name and rank in the same way. If a child has no counterpart, only its
        // own path is reported, and nothing below it is visited or listed.
        for (size_t j = 0; j < i; ++j) rank += children[j]->gameObject().Name() == child.Name();
        GameObject* match = nullptr;
        for (Transform* other : to.transform().Children())
            if (other->gameObject().Name() == child.Name() && rank-- == 0) {
                match = &other->gameObject();
                break;
            }
        if (match)
            ForwardTree(child, *match, unmatched);
        else
            unmatched.push_back(child.Path());
    }
}

}  // namespace

std::vector<std::string> Engine::ForwardReferences(GameObject& from, GameObject& to) {
    std::vector<std::string> unmatched;
    // A dead object or a tree paired with itself forwards nothing, so the returned list is empty
    // in those cases as well.
    if (from.IsAlive() && to.IsAlive() && &from != &to) ForwardTree(from, to, unmatched);
    return unmatched;
}

// --- Enable state -----------------------------------------------------------------------------

void Engine::RefreshComponent(Component* c) {
    // Compares what the component's state should be with what is in effect and runs a hook only
    // when they differ, so it may be called after any change. A component counts as enabled only
    // when it is created, switched on, on an active object and not being destroyed.
    bool want = c->_created && c->_enabled && !c->_destroyRequested && c->_owner->_activeInHierarchy &&
                !c->_owner->_destroyRequested;
    if (want && !c->_enabledInEffect) {
        c->_enabledInEffect = true;
        _runList.Add(*c);
        // OnStart runs once in a lifetime, and _startQueued keeps a component that is switched off
        // and on before its start from being queued twice.
        if (!c->_started && !c->_startQueued) {
            c->_startQueued = true;
            _startQueue.push_back(c);
        }
        c->OnEnable();
    } else if (!want && c->_enabledInEffect) {
        c->_enabledInEffect = false;
        _runList.Remove(*c);
        c->OnDisable();
    }
}

void Engine::RefreshActive(GameObject* g, bool parentActive) {
    bool now = g->_activeSelf && parentActive;
    if (now != g->_activeInHierarchy) {
        g->_activeInHierarchy = now;
        // Index loop: a hook may add components to this object.
        for (size_t i = 0; i < g->_components.size(); ++i) {
            Component* c = g->_components[i].get();
            // Deactivating an object ends the routines of its components before their OnDisable.
            // RefreshComponent on its own stops no routines.
            if (!now) _routines.StopOwner(c);
            RefreshComponent(c);
            if (!g->IsAlive()) return;
        }
    }
    // A hook may re-parent, so walk a copy of the children; the copies share one stack that keeps its
    // capacity, so activating a pooled object with children allocates nothing.
    const size_t base = _activeWalk.size();
    const auto& children = g->_transform.Children();
    _activeWalk.insert(_activeWalk.end(), children.begin(), children.end());
    const size_t end = _activeWalk.size();
    // Indexes are used because deeper levels push onto the same vector and may move its storage.
    // Each level reads only from base to end and cuts the vector back to base when done.
    for (size_t i = base; i < end; ++i) {
        Transform* t = _activeWalk[i];
        if (t->gameObject().IsAlive()) RefreshActive(&t->gameObject(), now);
    }
    _activeWalk.resize(base);
}

// --- Frame ------------------------------------------------------------------------------------

bool Engine::RunStarts(bool mayPause) {
    // Starts may enable more components; they start in this same pass.
    // The batch and the queue trade their storage each pass, so starting pooled objects allocates nothing
    // once both have grown (a start that runs the starts again takes a batch of its own).
    std::vector<Ref<Component>> own;
    // A hook that gets here again must not touch the batch being walked further up, so a nested
    // pass uses its own vector, starts at 0 and never pauses.
    std::vector<Ref<Component>>& batch = _startingNow ? own : _startBatch;
    const bool outer = !_startingNow;
    _startingNow = true;
    // A pass paused by the frame budget goes on in its batch where it stopped.
    size_t next = outer ? _startCursor : 0;
    if (outer) _startCursor = 0;
    for (;;) {
        if (next == 0) {
            if (_startQueue.empty()) break;
            batch.clear();
            batch.swap(_startQueue);
            // Order and sequence tell every two live components apart, so an in-place sort keeps the
            // order a stable one would give (a stable sort takes a buffer from the heap).
            std::sort(batch.begin(), batch.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
                Component* x = a.Get();
                Component* y = b.Get();
                // Entries that no longer resolve sort to the end, and two of them count as equal,
                // which keeps the ordering valid for std::sort.
                if (!x || !y) return x != nullptr && y == nullptr;
                return RunList::RunsBefore(*x, *y);
            });
        }
        while (next < batch.size()) {
            Component* c = batch[next++].Get();
            if (!c) continue;
            // Cleared even if the component turns out to be disabled, so that RefreshComponent can
            // queue it again later.
            c->_startQueued = false;
            if (c->_started) continue;
            if (!c->_enabledInEffect) continue;  // queued again when enabled
            c->_started = true;
            c->OnStart();
            // Pauses only if work is left. Stopping after the third of five starts stores cursor
            // 3, and the next call goes on with index 3. If the batch is done but the queue is
            // not, the cursor is 0 and the next call takes a new batch.
            if (mayPause && outer && FrameTimeUp() && (next < batch.size() || !_startQueue.empty())) {
                _startCursor = next < batch.size() ? next : 0;
                _startingNow = false;
                return false;
            }
        }
        next = 0;
    }
    batch.clear();
    if (outer) _startingNow = false;
    return true;
}

namespace {
// The steady clock does not jump when the system time is changed, so a budget measured with it
// holds.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// Measures from the start of the current Step call, not of the frame, so each part of a suspended
// frame gets the full budget.
bool Engine::FrameTimeUp() const {
    return _frameBudget > 0.0 && SteadySeconds() - _callBegan >= _frameBudget;
}

void Engine::Step(float unscaledDelta) {
    if (_frameBudget > 0.0) _callBegan = SteadySeconds();
    size_t firstSystem = 0;
    if (_resumeAt == kWhole)
        _time.BeginFrame(unscaledDelta);
    else
        firstSystem = _resumeAt == kAtStarts ? _systems.size() : _resumeAt;
    _resumeAt = kWhole;
    _suspendRequested = false;  // only a request from this call's OnFrameBegin counts
    // By index: a system added by a hook (a component enabled by a physics callback adding the render
    // world on first use) grows the list without invalidating the walk; it joins in this same pass.
    for (size_t i = firstSystem; i < _systems.size(); ++i) {
        _systems[i]->OnFrameBegin();
        if (_suspendRequested) {
            _suspendRequested = false;
            _resumeAt = i;
            return;
        }
    }

    if (!RunStarts(_frameBudget > 0.0)) {
        _resumeAt = kAtStarts;
        return;
    }

    const double fixed = _time.FixedDeltaTime();
    // Runs as many fixed steps as the gathered time covers. With a step of 0.02 and 0.05 gathered,
    // two run and about 0.01 is left for the next frame. The small tolerance lets a step run when
    // rounding left the sum a hair short.
    while (_time._fixedAccumulator + 1e-9 >= fixed) {
        _time._fixedAccumulator -= fixed;
        _time._fixedElapsed += fixed;
        _time._inFixedStep = true;
        _runList.Dispatch(RunList::Hook::FixedUpdate);
        for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnFixedStep(static_cast<float>(fixed));
        _time._inFixedStep = false;
    }

    _runList.Dispatch(RunList::Hook::Update);
    _routines.ResumeReady(_time.FrameCount());
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnUpdate();

    _runList.Dispatch(RunList::Hook::LateUpdate);
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnLateUpdate();

    // Destroys run after all update hooks, so an object destroyed in OnUpdate still exists in
    // LateUpdate. Those asked for in OnFrameEnd wait for the next frame's flush.
    FlushDestroyQueue();
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnFrameEnd();
    ReleaseGraveyard();
}

void Engine::FlushDestroyQueue() {
    // OnDestroy hooks may ask for more destroys; those happen in this same pass.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        std::vector<Ref<Component>> comps;
        // The queue is swapped out first, so hooks add to an empty one and the outer loop picks
        // those requests up.
        comps.swap(_destroyComponents);
        for (auto& ref : comps)
            if (Component* c = ref.Get()) DestroyComponentNow(c, true);
        std::vector<Ref<GameObject>> objs;
        objs.swap(_destroyObjects);
        for (auto& ref : objs)
            if (GameObject* g = ref.Get()) DestroyObjectNow(g);
    }
}

void Engine::ReleaseGraveyard() {
    // While hooks are being dispatched, the run list may still hold dead components, so nothing is
    // freed and the graveyard waits for a later call.
    if (_runList.Dispatching()) return;
    // Drop every pointer to dead components before their memory goes.
    _runList.Merge();
    _runList.Compact();
    _graveyardComponents.clear();
    _graveyardObjects.clear();
}

// --- Notifications ----------------------------------------------------------------------------

void Engine::NotifyFocusChanged(bool hasFocus) {
    _hasFocus = hasFocus;
    _runList.Merge();
    // Hooks may enable, disable or destroy components, so a copy of references is walked and each
    // one is checked again just before its call.
    std::vector<Ref<Component>> targets(_runList.Components().begin(), _runList.Components().end());
    for (auto& ref : targets)
        if (Component* c = ref.Get(); c && c->_enabledInEffect) c->OnFocusChanged(hasFocus);
    FocusChanged.Invoke(hasFocus);
}

void Engine::NotifyQuit() {
    _runList.Merge();
    // Copied for the same reason as in NotifyFocusChanged: OnQuit may change the run list.
    std::vector<Ref<Component>> targets(_runList.Components().begin(), _runList.Components().end());
    for (auto& ref : targets)
        if (Component* c = ref.Get(); c && c->_enabledInEffect) c->OnQuit();
    Quitting.Invoke();
}

// --- Scenes and lookups -----------------------------------------------------------------------

Scene& Engine::CreateScene(std::string name, int buildIndex) {
    // The new scene does not become active; objects go to the old one until SetActiveScene is
    // called.
    _scenes.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    return *_scenes.back();
}

void Engine::UnloadScene(Scene& scene) {
    if (&scene == _persistent.get()) return;
    // A copy, because destroying a root removes it from the scene's own list. The alive check
    // covers roots that an earlier root's hooks destroyed.
    std::vector<GameObject*> roots = scene.Roots();
    for (GameObject* g : roots)
        if (g->IsAlive()) DestroyImmediate(g);
    scene._loaded = false;
    for (size_t i = 0; i < _scenes.size(); ++i) {
        if (_scenes[i].get() == &scene) {
            // Keep the Scene object until the graveyard goes: dying objects may still point at it.
            std::unique_ptr<Scene> owned = std::move(_scenes[i]);
            _scenes.erase(_scenes.begin() + static_cast<std::ptrdiff_t>(i));
            // The most recently added scene takes over, and if none is left an empty one is made,
            // so CreateObject still has an active scene.
            if (_activeScene == owned.get()) {
                if (_scenes.empty()) _scenes.push_back(std::make_unique<Scene>("Untitled", -1));
                _activeScene = _scenes.back().get();
            }
            _retiredScenes.push_back(std::move(owned));
            break;
        }
    }
}

std::vector<Scene*> Engine::Scenes() const {
    std::vector<Scene*> out;
    for (auto& s : _scenes) out.push_back(s.get());
    return out;
}

// Returns a snapshot, so callers can destroy or move roots while walking it, but must check that
// later entries are still alive.
std::vector<GameObject*> Engine::AllRoots() const {
    std::vector<GameObject*> out;
    for (auto& s : _scenes) out.insert(out.end(), s->Roots().begin(), s->Roots().end());
    out.insert(out.end(), _persistent->Roots().begin(), _persistent->Roots().end());
    return out;
}

GameObject* Engine::Find(const std::string& nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    if (slash == std::string::npos) {
        GameObject* found = nullptr;
        for (GameObject* root : AllRoots()) {
            // Depth-first search by name over active objects.
            std::vector<GameObject*> stack{root};
            while (!stack.empty() && !found) {
                GameObject* g = stack.back();
                stack.pop_back();
                // An inactive object is skipped with everything below it, since its children
                // cannot be active in the hierarchy either.
                if (!g->ActiveInHierarchy()) continue;
                if (g->Name() == nameOrPath) found = g;
                auto& kids = g->transform().Children();
                for (size_t i = kids.size(); i-- > 0;) stack.push_back(&kids[i]->gameObject());
            }
            if (found) return found;
        }
        return nullptr;
    }
    std::string rootName = nameOrPath.substr(0, slash);
    for (GameObject* root : AllRoots()) {
        // Several roots may share a name. If the rest of the path fails under one, the search goes
        // on with the next.
        if (root->Name() != rootName || !root->ActiveInHierarchy()) continue;
        Transform* t = &root->transform();
        size_t pos = slash + 1;
        // Follows the path one name at a time. For "A/B/C" the root is A, pos 2 gives "B", then
        // pos 4 gives "C", and with no further slash the loop ends. A missing part makes t null
        // and stops the walk.
        while (t && pos <= nameOrPath.size()) {
            size_t next = nameOrPath.find('/', pos);
            std::string part =
                nameOrPath.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
            t = t->Find(part);
            if (next == std::string::npos) break;
            pos = next + 1;
        }
        if (t && t->gameObject().ActiveInHierarchy()) return &t->gameObject();
    }
    return nullptr;
}

}  // namespace engine
