/*
 * Keeps one time scale in two places, the engine's clock and a local copy for TimeScale(), and
 * writes both together so they agree. Setup must run first, as it publishes the instance that
 * Instance() returns; until then, callers get null.
 */
#include "kit/core/TarvelTimeManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"

namespace kit {

void TarvelTimeManager::Setup(TarvelManager* manager) {
    _tarvelManager = manager;
    s_instance = this;
    _timeScale = 1.0f;
    engine().time().SetTimeScale(1.0f);
}

void TarvelTimeManager::OnDestroy() {
    // Clears the pointer only if it is still this object's, so destroying an older manager leaves
    // a newer one reachable.
    if (s_instance == this) s_instance = nullptr;
}

void TarvelTimeManager::SetTimeScale(float scale) {
    _timeScale = scale;
    engine().time().SetTimeScale(scale);
}

void TarvelTimeManager::ResetTimeScale() {
    _timeScale = MainTimeScale;
    engine().time().SetTimeScale(MainTimeScale);
}

void TarvelTimeManager::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<TarvelTimeManager>(
         "TarvelTimeManager",
         "The global time scale: pausing and question pop-ups freeze and restore game time here.")
        .BS_METHOD(ResetTimeScale);
}

}  // namespace kit
