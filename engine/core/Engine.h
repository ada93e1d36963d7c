#pragma once
// The engine: owns the scene objects, runs their lifecycle and the frame, keeps time, routines, scenes
// and the engine systems.
//
// Frame order (Step):
//   1. time advances; systems' OnFrameBegin (input)
//   2. first-frame hooks (OnStart) of components enabled since the last frame, in priority order
//   3. per fixed step: components' OnFixedUpdate, then systems' OnFixedStep (physics)
//   4. components' OnUpdate, then routines whose waits are over, then systems' OnUpdate (tweens)
//   5. components' OnLateUpdate, then systems' OnLateUpdate
//   6. deferred destroys; systems' OnFrameEnd; memory of destroyed objects is released
//
// Builds: objects made between BeginBuild and EndBuild (a scene, a prefab copy) get their creation and
// enable hooks together at EndBuild, all components in priority order (lower first, ties in hierarchy
// order). Outside a build, a new component is created and enabled at once. A component skipped because
// its object was destroyed during the build (a duplicate manager removing itself) never runs a hook.
//
// A frame in parts: with a frame budget (SetFrameBudget), loading work inside a frame (a scene built
// in steps by the SceneManager, a long run of first-frame hooks) stops once a call of Step has used
// the budget, and the next call of Step goes on with the same frame where it stopped; no time passes
// and no other hook runs in between, so the frame does what it would have done in one call. A front
// end draws nothing while a frame is suspended. Without a budget (the default) every frame is whole.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/RunList.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class EngineSystem;
class Platform;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine created most recently and still alive (code without an object at hand uses it).
    static Engine* Current();

    Time& time() { return _time; }
    const Time& time() const { return _time; }
    RoutineScheduler& routines() { return _routines; }
    Random& random() { return _random; }
    Platform& platform() { return *_platform; }
    void SetPlatform(std::unique_ptr<Platform> platform);
    /// Whether the developer's tools (shortcut keys, the developer menu) are offered: on unless the
    /// build a player gets turned them off.
    bool DeveloperTools() const { return _developerTools; }
    void SetDeveloperTools(bool on) { _developerTools = on; }

    // --- Objects -------------------------------------------------------------------------------
    /// Makes an active object, a root of the active scene or a child of `parent`.
    GameObject* CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
    /// Destroys the object and everything below it at the end of the frame.
    void Destroy(GameObject* object);
    /// Destroys the component at the end of the frame.
    void Destroy(Component* component);
    /// Destroys at once: disable and destroy hooks run now; memory is released at the end of the frame.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    /// Moves a root object (or the root of `object`) to the persistent scene, kept across scene loads.
    void DontDestroyOnLoad(GameObject* object);
    /// Makes `to`'s tree stand in for `from`'s once that is destroyed: a Ref to an object of `from`'s
    /// tree then reads as the object at the same path of names under `to` (siblings of one name by
    /// their rank), and a Ref to a component as the component of the same type and rank on that
    /// object. For a duplicate of a surviving object that removes itself as it is created, so what its
    /// scene points at in the duplicate reaches the survivor. Returns what has no counterpart ("Path",
    /// or "Path#N" for the N-th component), which reads as gone.
    std::vector<std::string> ForwardReferences(GameObject& from, GameObject& to);

    /// Opens a build: hooks of everything created until the matching EndBuild wait for it.
    void BeginBuild();
    void EndBuild();
    bool IsBuilding() const { return _buildDepth > 0; }
    /// Closes the outermost build like EndBuild but leaves its creation and enable hooks to
    /// CreateBuilt, which runs them in the same order, as many as the frame's time allows.
    void EndBuildInSteps();
    /// Runs creation hooks left by EndBuildInSteps until the frame's time is up (at least one per
    /// call); true once none wait.
    bool CreateBuilt();

    // --- Frame ---------------------------------------------------------------------------------
    /// Runs one frame of `unscaledDelta` real seconds, or goes on with a suspended one (the delta is
    /// then not used: the suspended frame has its own).
    void Step(float unscaledDelta);
    /// Real seconds a call of Step may spend on loading work before the frame is suspended; 0 (the
    /// default) never suspends a frame.
    void SetFrameBudget(double seconds) { _frameBudget = seconds > 0.0 ? seconds : 0.0; }
    double FrameBudget() const { return _frameBudget; }
    /// True while a frame stopped part-way waits for the next Step to go on.
    bool FrameSuspended() const { return _resumeAt != kWhole; }
    /// For loading work that can stop: true once this call of Step has used its budget (never
    /// without a budget).
    bool FrameTimeUp() const;
    /// Called by a system from its OnFrameBegin: the frame stops after it returns, and the next
    /// Step calls that OnFrameBegin again before going on.
    void SuspendFrame() { _suspendRequested = true; }

    // --- Application notifications ---------------------------------------------------------------
    /// The application gained or lost focus: OnFocusChanged on every active component, then the event.
    void NotifyFocusChanged(bool hasFocus);
    /// The application is quitting: OnQuit on every active component, then the event.
    void NotifyQuit();
    Event<bool> FocusChanged;
    Event<> Quitting;
    bool HasFocus() const { return _hasFocus; }

    // --- Scenes --------------------------------------------------------------------------------
    Scene& ActiveScene() { return *_activeScene; }
    void SetActiveScene(Scene& scene) { _activeScene = &scene; }
    /// Holds the objects marked to survive scene loads.
    Scene& PersistentScene() { return *_persistent; }
    /// Adds an empty scene.
    Scene& CreateScene(std::string name, int buildIndex = -1);
    /// Destroys every object of the scene now and forgets the scene (the persistent one stays).
    void UnloadScene(Scene& scene);
    /// Loaded scenes, oldest first; the persistent scene is not among them.
    std::vector<Scene*> Scenes() const;

    // --- Lookups -------------------------------------------------------------------------------
    /// An active object by name, or by path "Root/Child"; nullptr when none.
    GameObject* Find(const std::string& nameOrPath) const;
    /// First T in any scene in hierarchy order (scenes oldest first, then the persistent scene).
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* root : AllRoots())
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* root : AllRoots()) {
            auto part = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    /// Every root object, scenes oldest first, then the persistent scene.
    std::vector<GameObject*> AllRoots() const;
    /// Number of live objects.
    size_t ObjectCount() const { return _objects.size(); }

    // --- Systems -------------------------------------------------------------------------------
    // Code finds a system with GetSystem (nullptr when absent) or GetOrAddSystem (added on first use).
    // Lookups are cached per type, so per-frame code may call them freely.
    /// Adds a system built from `args`; the engine owns it. Systems run in the order they were added.
    template <class T, class... A>
    T& AddSystem(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *owned;
        AdoptSystem(std::move(owned));
        return ref;
    }
    /// The first system that is a T, or nullptr.
    template <class T>
    T* GetSystem() const {
        const size_t slot = SystemSlot<T>();
        if (slot < _systemCache.size() && _systemCache[slot].known)
            return static_cast<T*>(_systemCache[slot].system);
        return static_cast<T*>(
            FindSystem(slot, [](EngineSystem* s) -> void* { return dynamic_cast<T*>(s); }));
    }
    /// The first system that is a T; when there is none, a T built from `args` is added and returned.
    template <class T, class... A>
    T& GetOrAddSystem(A&&... args) {
        if (T* found = GetSystem<T>()) return *found;
        return AddSystem<T>(std::forward<A>(args)...);
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    // One slot per system type looked up in this process, numbered on first use.
    struct CachedSystem {
        void* system = nullptr;  // the T* found (nullptr: none)
        bool known = false;      // false until looked up, and again after a system is added
    };
    static size_t NewSystemSlot();
    template <class T>
    static size_t SystemSlot() {
        static const size_t slot = NewSystemSlot();
        return slot;
    }
    void* FindSystem(size_t slot, void* (*cast)(EngineSystem*)) const;
    void AdoptSystem(std::unique_ptr<EngineSystem> system);
    void OnComponentAttached(Component* c);
    void CreateComponent(Component* c);
    void RefreshComponent(Component* c);
    void RefreshActive(GameObject* g, bool parentActive);
    bool RunStarts(bool mayPause);  // false when paused with starts left (a frame budget)
    std::vector<Ref<Component>> TakeBuildOrder();
    void FlushDestroyQueue();
    void ReleaseGraveyard();
    void MarkDestroyRequested(GameObject* g);
    void DestroyObjectNow(GameObject* g);
    void DestroyComponentNow(Component* c, bool removeFromOwner);
    void DetachFromParentOrScene(GameObject* g);

    Time _time;
    RoutineScheduler _routines{_time};
    Random _random;
    std::unique_ptr<Platform> _platform;
    std::vector<std::unique_ptr<EngineSystem>> _systems;
    mutable std::vector<CachedSystem> _systemCache;  // by SystemSlot

    std::vector<std::unique_ptr<GameObject>> _objects;  // every live object, unordered
    std::vector<std::unique_ptr<GameObject>> _graveyardObjects;
    std::vector<std::unique_ptr<Component>> _graveyardComponents;

    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _persistent;
    std::vector<std::unique_ptr<Scene>> _retiredScenes;  // unloaded, kept until objects are released
    Scene* _activeScene = nullptr;

    int _buildDepth = 0;
    std::vector<Ref<Component>> _creating;  // left by EndBuildInSteps, in hook order
    size_t _creatingNext = 0;
    std::vector<GameObject*> _buildObjects;
    std::vector<Component*> _buildExtraComponents;  // added during a build to objects made before it

    RunList _runList;  // enabled components, for the per-frame hooks
    std::vector<Ref<Component>> _startQueue;
    std::vector<Ref<Component>> _startBatch;  // the pass being started (RunStarts)
    bool _startingNow = false;
    size_t _startCursor = 0;  // where a paused pass of starts goes on in _startBatch

    // A frame in parts: where the suspended frame goes on (a system's index, or its starts).
    static constexpr size_t kWhole = static_cast<size_t>(-1);
    static constexpr size_t kAtStarts = static_cast<size_t>(-2);
    size_t _resumeAt = kWhole;
    bool _suspendRequested = false;
    double _frameBudget = 0.0;
    double _callBegan = 0.0;  // steady clock seconds when this call of Step began

    std::vector<Transform*> _activeWalk;  // children still to visit in RefreshActive, all levels

    std::vector<Ref<GameObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;

    uint64_t _sequence = 0;
    bool _hasFocus = true;
    bool _developerTools = true;
    Engine* _previous = nullptr;
};

}  // namespace engine
