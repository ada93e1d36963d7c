#pragma once
// A particle effect: emits short-lived sprites from its object, over time and in timed bursts, moves
// them under an optional gravity and fades and shrinks them over their life. Simulated on game time
// (or real time) every frame, headless too; drawn as camera-facing squares with its material
// (Shader::Particle by default). Storage is made once for `maxParticles`: no allocation in play.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"

namespace engine {

struct DynamicVertex;
class TypeRegistry;

struct ParticleBurst {
    float time = 0.0f;  // seconds after the start of each cycle
    int count = 10;

    static void Register(TypeRegistry& registry);
};

enum class ParticleShape : int32_t { Point = 0, Sphere = 1, Cone = 2 };

/// The names content and messages use for the values.
const EnumTable<ParticleShape>& NameTable(ParticleShape);
/// What happens when the system has stopped and its last particle has died.
enum class ParticleStopAction : int32_t { None = 0, Disable = 1, Destroy = 2 };

/// The names content and messages use for the values.
const EnumTable<ParticleStopAction>& NameTable(ParticleStopAction);

class ParticleSystem final : public Renderer {
public:
    ParticleSystem() : Renderer(RendererKind::Particles) {}

    // Main settings.
    float duration = 1.0f;         // seconds of one cycle
    bool looping = false;          // start another cycle at the end of one
    bool playOnAwake = true;       // Play() when first enabled
    bool useUnscaledTime = false;  // run on real time (keeps going while the game is paused)
    float startLifetimeMin = 0.5f, startLifetimeMax = 1.0f;  // seconds
    float startSpeedMin = 1.0f, startSpeedMax = 3.0f;        // world units per second
    float startSizeMin = 0.1f, startSizeMax = 0.2f;          // world units across
    Color startColor = Color::White();
    float gravityModifier = 0.0f;  // times 9.81 units/s^2 downwards
    int maxParticles = 200;        // living particles at most (storage is reserved when created)
    uint64_t seed = 1;             // each system has its own random stream

    // Emission.
    float rateOverTime = 0.0f;  // particles per second while a cycle runs
    std::vector<ParticleBurst> bursts;

    // Shape: where particles start and which way they fly (Cone opens around the object's up axis).
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 0.1f;
    float coneAngle = 25.0f;  // degrees from the axis

    // Over the particle's life (0 at birth, 1 at death), multiplied into the start values.
    float sizeOverLifetimeStart = 1.0f, sizeOverLifetimeEnd = 0.0f;
    Color colorOverLifetimeStart = Color::White();
    Color colorOverLifetimeEnd{1.0f, 1.0f, 1.0f, 0.0f};

    ParticleStopAction stopAction = ParticleStopAction::None;

    /// Starts a cycle from its beginning (bursts fire again); keeps particles alive already.
    void Play();
    /// Stops emitting; with `clear` the living particles vanish too.
    void Stop(bool clear = false);
    /// Removes every living particle.
    void Clear();
    /// Emits `count` particles now (capped by maxParticles).
    void Emit(int count);
    /// Advances the system by `dt` seconds (the engine calls it every frame).
    void Simulate(float dt);

    bool IsPlaying() const { return _playing; }
    /// Playing or with particles still alive.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    size_t ParticleCount() const { return _particles.size(); }
    /// Seconds into the current cycle.
    float CycleTime() const { return _cycleTime; }

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age;
        float lifetime;
        float size;
    };
    const std::vector<Particle>& Particles() const { return _particles; }
    /// Size and colour of a particle now.
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;

    /// Appends a square per particle, spanned by the camera's right and up axes.
    void AppendGeometry(const Vector3& cameraRight, const Vector3& cameraUp,
                        std::vector<DynamicVertex>& vertices, std::vector<uint32_t>& indices) const;

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

    static void Register(TypeRegistry& registry);

private:
    void Spawn();

    std::vector<Particle> _particles;
    Random _random;
    float _cycleTime = 0.0f;
    float _emitDebt = 0.0f;
    size_t _nextBurst = 0;
    bool _playing = false;
    bool _awoken = false;
    bool _played = false;  // the stop action waits for a cycle that was actually played
};

}  // namespace engine
