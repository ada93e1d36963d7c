#pragma once
// A service of the engine that takes part in the frame (physics, tweens, input, audio, ...).
// Systems are owned by the Engine and called in the order they were added.
namespace engine {

class Component;
class Engine;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Start of a frame, before first-frame hooks and fixed steps (input is read here).
    virtual void OnFrameBegin() {}
    /// After the components' fixed-step hooks, once per fixed step; `dt` is the fixed step.
    virtual void OnFixedStep(float /*dt*/) {}
    /// After the components' per-frame hooks and the routines.
    virtual void OnUpdate() {}
    /// After the components' late hooks.
    virtual void OnLateUpdate() {}
    /// After the end-of-frame destroys.
    virtual void OnFrameEnd() {}
    /// A component that hears collisions or triggers was added to an object.
    virtual void OnContactListenerAdded(Component& /*component*/) {}

protected:
    friend class Engine;
    Engine* _engine = nullptr;
};

}  // namespace engine
