#pragma once
// A behaviour attached to a game object.
//
// Hooks, run by the Engine in this order over a component's life: OnCreate (once, when created, also
// on inactive objects), OnEnable (each time it becomes active and enabled), OnStart (once, before its
// first frame), then every frame OnFixedUpdate (per fixed step), OnUpdate, OnLateUpdate; OnDisable
// (each time it stops being active and enabled), OnDestroy (once, if it was created). Within a scene
// build, and every frame, components run in ExecutionOrder (lower first), ties in hierarchy order.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *_owner; }
    /// False for an instance not attached to an object (made to read its defaults, say).
    bool HasGameObject() const { return _owner != nullptr; }
    Transform& transform() const { return _owner->transform(); }
    Engine& engine() const { return _owner->engine(); }

    /// The component's own enabled flag.
    bool Enabled() const { return _enabled; }
    /// Enabling or disabling runs OnEnable / OnDisable when the object is active.
    void SetEnabled(bool enabled);
    /// Enabled and on an object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Execution priority of this component type: lower runs first (default 0).
    virtual int ExecutionOrder() const { return 0; }

    // Lifecycle hooks (called by the engine).
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Notifications (called by the engine and its systems on active, enabled components).
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnFocusChanged(bool /*hasFocus*/) {}
    virtual void OnQuit() {}

    /// Starts a routine owned by this component: it runs at once up to its first wait, then the
    /// engine resumes it after the per-frame hooks. Stops with the component or its object.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops one routine of this component (and the routines it is waiting on).
    void StopRoutine(RoutineHandle handle);
    /// Stops every routine this component owns.
    void StopAllRoutines();

    // Lookups, forwarded to the game object.
    template <class T>
    T* GetComponent() const {
        return _owner->GetComponent<T>();
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return _owner->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return _owner->GetComponentsInChildren<T>(includeInactive);
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        return _owner->GetComponentInParent<T>(includeInactive);
    }

    /// True if the component's type overrides OnCollisionEnter or OnTriggerEnter.
    bool HearsContacts() const { return (_hooks & kHookContacts) != 0; }

    /// True once OnCreate has run.
    bool IsCreated() const { return _created; }
    /// True once OnStart has run.
    bool IsStarted() const { return _started; }

protected:
    Component() = default;

private:
    friend class Engine;
    friend class GameObject;
    friend class RunList;

    GameObject* _owner = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _enabledInEffect = false;  // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _startQueued = false;
    bool _destroyRequested = false;
    uint8_t _hooks = 0xFF;        // ComponentHookBits of the hooks its type overrides
    int _order = 0;               // ExecutionOrder(), read once when created
    uint64_t _sequence = 0;       // tie-break: hierarchy order within a build, creation order after
    size_t _runIndex = SIZE_MAX;  // position in the engine's run list, SIZE_MAX when absent
    uint32_t _hookIndex[3] = {};  // position in each per-hook list it is on, valid while _runIndex is
};

}  // namespace engine
