/*
 * Forwards a component's state changes and routine requests to its engine, which runs the hooks
 * and tracks routines by owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace engine {

Component::~Component() {
    Invalidate();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // The flag must change first, since RefreshComponent compares it with the state in effect to
    // choose OnEnable or OnDisable.
    _enabled = enabled;
    engine().RefreshComponent(this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _owner && _owner->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Like the engine it runs in, an inactive component cannot start routines.
    if (!IsAlive() || !IsActiveAndEnabled() || _destroyRequested) return {};
    return engine().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle.Valid()) engine().routines().Stop(handle.Id());
}

void Component::StopAllRoutines() {
    engine().routines().StopOwner(this);
}

}  // namespace engine
