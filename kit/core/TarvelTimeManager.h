#pragma once
// The global time-scale module: pausing and the question pop-ups freeze and restore game time here.
#include "engine/core/Component.h"
#include "kit/core/ISetup.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class TarvelTimeManager : public engine::Component, public ISetup {
public:
    static constexpr float MainTimeScale = 1.0f;

    static TarvelTimeManager* Instance() { return s_instance; }

    TarvelManager* GetTarvelManager() const override { return _tarvelManager; }
    void Setup(TarvelManager* manager) override;
    void OnDestroy() override;

    /// Last time scale applied.
    float TimeScale() const { return _timeScale; }
    /// Stores the scale and applies it at once to the engine (0 freezes scaled time, physics, scaled waits).
    void SetTimeScale(float scale);
    /// Back to MainTimeScale.
    void ResetTimeScale();

    static void Register(engine::TypeRegistry& registry);

private:
    static inline TarvelTimeManager* s_instance = nullptr;
    TarvelManager* _tarvelManager = nullptr;
    float _timeScale = 1.0f;
};

}  // namespace kit
