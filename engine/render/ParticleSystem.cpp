/*
 * Simulates short-lived particles and turns them into camera-facing squares. Play resets the
 * cycle, and each OnUpdate passes scaled or real time to Simulate, which ages and moves particles,
 * emits new ones from the rate and the bursts, and finally applies the stop action. All emission
 * goes through Emit, which enforces the cap and calls Spawn. Drawing only reads the particle list,
 * through AppendGeometry.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/DynamicVertex.h"
#include "engine/render/Material.h"

namespace engine {

void ParticleSystem::OnCreate() {
    Renderer::OnCreate();
    // Uses the same floor of 1 as Emit, so the list does not reallocate while maxParticles stays
    // as it was at creation. The floor also keeps a negative setting from becoming a huge size_t.
    _particles.reserve(static_cast<size_t>(std::max(1, maxParticles)));
    _random.SetSeed(seed);
    std::sort(bursts.begin(), bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    // Runs after Renderer::OnCreate, so an authored material asset takes precedence over this
    // default.
    if (!SharedMaterial()) {
        auto m = std::make_shared<Material>(Shader::Particle, "Default Particle");
        m->blend = BlendMode::Alpha;
        SetSharedMaterial(std::move(m));
    }
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // Only the first enable may start playback; switching the object off and on again does not
    // restart the effect.
    if (!_awoken) {
        _awoken = true;
        if (playOnAwake) Play();
    }
}

void ParticleSystem::Play() {
    // Sorted again because bursts is public and may have changed since creation. _nextBurst walks
    // the list once per cycle and stops at the first burst not yet due, so an unsorted list would
    // hold back earlier ones.
    std::sort(bursts.begin(), bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    _playing = true;
    _played = true;
    _cycleTime = 0.0f;
    _emitDebt = 0.0f;
    _nextBurst = 0;
    // Bursts at time 0 fire at once, so a one-shot effect shows in the frame it was played.
    while (_nextBurst < bursts.size() && bursts[_nextBurst].time <= 0.0f) Emit(bursts[_nextBurst++].count);
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    _particles.clear();
}

void ParticleSystem::Emit(int count) {
    // Particles beyond the cap are dropped, not queued. A zero or negative count emits nothing.
    size_t cap = static_cast<size_t>(std::max(1, maxParticles));
    for (int i = 0; i < count && _particles.size() < cap; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    Transform& t = transform();
    Vector3 dir = Vec3::Up;
    Vector3 offset(0.0f);
    switch (shape) {
        case ParticleShape::Point:
            dir = t.Up();
            break;
        case ParticleShape::Sphere: {
            // Uniform direction on the sphere.
            float z = _random.Range(-1.0f, 1.0f);
            float a = _random.Range(0.0f, 6.2831853f);
            // Radius of the sphere's cross-section at height z: z = 0.6 gives 0.8. An even z with
            // an even angle covers the sphere evenly, and the max keeps rounding from passing a
            // negative number to sqrt.
            float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = Vector3(r * std::cos(a), r * std::sin(a), z);
            // The distance is drawn linearly, so starts crowd towards the centre. Neither
            // direction nor offset uses the object's rotation.
            offset = dir * (shapeRadius * _random.Value());
            break;
        }
        case ParticleShape::Cone: {
            // The angle from the axis is drawn evenly: with coneAngle 25, a Value() of 0.5 tilts
            // the particle by 12.5 degrees.
            float spread = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)) * _random.Value();
            float a = _random.Range(0.0f, 6.2831853f);
            Vector3 local(std::sin(spread) * std::cos(a), std::cos(spread), std::sin(spread) * std::sin(a));
            dir = t.Rotation() * local;
            float ra = _random.Range(0.0f, 6.2831853f);
            // The square root spreads starts evenly over the base disc. A Value() of 0.25 lands at
            // half the radius, and the disc inside that holds a quarter of the area.
            offset = t.Rotation() *
                     (Vector3(std::cos(ra), 0.0f, std::sin(ra)) * (shapeRadius * std::sqrt(_random.Value())));
            break;
        }
    }
    Particle p;
    p.position = t.Position() + offset;
    p.velocity = dir * _random.Range(startSpeedMin, startSpeedMax);
    p.age = 0.0f;
    // Kept above zero because CurrentSize and CurrentColor divide by it.
    p.lifetime = std::max(1e-3f, _random.Range(startLifetimeMin, startLifetimeMax));
    p.size = _random.Range(startSizeMin, startSizeMax);
    _particles.push_back(p);
}

void ParticleSystem::OnUpdate() {
    const Time& time = engine().time();
    Simulate(useUnscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
}

void ParticleSystem::Simulate(float dt) {
    // A zero step emits nothing over time but still reaches the stop check below.
    if (dt < 0.0f) dt = 0.0f;
    // Age and move what lives; remove the dead by swapping (order does not matter for drawing).
    Vector3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle now sits at index i and has not been aged yet, so i must not
            // advance before the next pass.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        // Velocity changes before position, so the move already includes this step's gravity.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (_playing && dt > 0.0f) {
        float end = _cycleTime + dt;
        // Emission over time, carrying fractions between frames.
        float cycleLeft = std::max(0.0f, std::min(end, duration) - _cycleTime);
        // At rate 30 and dt 0.02 the debt grows by 0.6: the first frame emits none, the second
        // reaches 1.2, emits 1 and carries 0.2. Without looping only time inside the cycle counts:
        // at 0.95 of a 1 s cycle, a 0.1 s step adds 0.05 s of emission.
        _emitDebt += rateOverTime * (looping ? dt : cycleLeft);
        int whole = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(whole);
        Emit(whole);
        while (_nextBurst < bursts.size() && bursts[_nextBurst].time <= end &&
               bursts[_nextBurst].time <= duration)
            Emit(bursts[_nextBurst++].count);
        _cycleTime = end;
        if (_cycleTime >= duration) {
            // The leftover time carries into the next cycle: with duration 1, an end of 1.25 wraps
            // to 0.25, and bursts due by then fire in this same step. The check for a positive
            // duration keeps the subtraction from looping forever.
            if (looping && duration > 0.0f) {
                while (_cycleTime >= duration) _cycleTime -= duration;
                _nextBurst = 0;
                while (_nextBurst < bursts.size() && bursts[_nextBurst].time <= _cycleTime)
                    Emit(bursts[_nextBurst++].count);
            } else {
                _playing = false;
            }
        }
    }
    // Comes after emission, so a cycle that ended in this step counts as stopped at once if no
    // particle is left. Clearing _played makes the action run once per Play.
    if (!_playing && _particles.empty() && _played && stopAction != ParticleStopAction::None && IsCreated()) {
        _played = false;
        if (stopAction == ParticleStopAction::Destroy) {
            if (!gameObject().IsBeingDestroyed()) engine().Destroy(&gameObject());
        } else {
            gameObject().SetActive(false);
        }
    }
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    // Stays below 1 for listed particles, since Simulate removes them on reaching their lifetime.
    // Size 0.2 with factors 1 to 0 gives 0.1 halfway through.
    float t = p.age / p.lifetime;
    return p.size * Lerp(sizeOverLifetimeStart, sizeOverLifetimeEnd, t);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    float t = p.age / p.lifetime;
    return startColor * engine::Lerp(colorOverLifetimeStart, colorOverLifetimeEnd, t);
}

void ParticleSystem::AppendGeometry(const Vector3& cameraRight, const Vector3& cameraUp,
                                    std::vector<DynamicVertex>& vertices,
                                    std::vector<uint32_t>& indices) const {
    for (const Particle& p : _particles) {
        float h = CurrentSize(p) * 0.5f;
        // Skips particles that have shrunk to nothing, so they add no empty triangles.
        if (h <= 0.0f) continue;
        Color c = CurrentColor(p);
        Vector3 r = cameraRight * h, u = cameraUp * h;
        // The buffers may already hold other geometry, so indices count from the current vertex
        // total.
        uint32_t b = static_cast<uint32_t>(vertices.size());
        vertices.push_back({p.position - r - u, {0, 0}, c});
        vertices.push_back({p.position - r + u, {0, 1}, c});
        vertices.push_back({p.position + r - u, {1, 0}, c});
        vertices.push_back({p.position + r + u, {1, 1}, c});
        // Two triangles share the edge b + 1 to b + 2 and wind the same way round.
        indices.insert(indices.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
    }
}

const EnumTable<ParticleShape>& NameTable(ParticleShape) {
    using E = ParticleShape;
    // Static storage lets the table be returned by reference; the unnamed enum parameter only
    // selects the overload.
    static constexpr EnumEntry<E> names[] = {{E::Point, "Point"}, {E::Sphere, "Sphere"}, {E::Cone, "Cone"}};
    static constexpr EnumTable<E> table("ParticleShape", names);
    return table;
}

const EnumTable<ParticleStopAction>& NameTable(ParticleStopAction) {
    using E = ParticleStopAction;
    static constexpr EnumEntry<E> names[] = {
        {E::None, "None"}, {E::Disable, "Disable"}, {E::Destroy, "Destroy"}};
    static constexpr EnumTable<E> table("ParticleStopAction", names);
    return table;
}

void ParticleBurst::Register(TypeRegistry& r) {
    r.RegisterRecord<ParticleBurst>("ParticleBurst",
                                    "A number of particles emitted at once at a time of each cycle.")
        .BS_FIELD(time, "When the burst goes off, from the start of each cycle.", "s")
        .BS_FIELD(count, "How many particles it emits.", "particles")
        .Range(0, 10000);
}

void ParticleSystem::Register(TypeRegistry& r) {
    // Only settings are registered. The cycle clock, emission debt and burst position stay out, as
    // Play resets them.
    r.RegisterComponent<ParticleSystem, Renderer>("ParticleSystem",
                                                  "Emits and draws many small particles that fly, shrink and "
                                                  "fade (bursts when a gate appears, sparks at goals).")
        .BS_FIELD(duration, "Length of one emission cycle.", "s")
        .BS_FIELD(looping, "Start another cycle when one ends.")
        .BS_FIELD(playOnAwake, "Start playing when first enabled.")
        .BS_FIELD(useUnscaledTime, "Run on real time, so it keeps going while the game is paused.")
        .BS_FIELD(startLifetimeMin, "Shortest life of a particle; each draws one between the two.", "s")
        .BS_FIELD(startLifetimeMax, "Longest life of a particle.", "s")
        .BS_FIELD(startSpeedMin, "Slowest start speed; each particle draws one between the two.", "units/s")
        .BS_FIELD(startSpeedMax, "Fastest start speed.", "units/s")
        .BS_FIELD(startSizeMin, "Smallest size at birth; each particle draws one between the two.", "units")
        .BS_FIELD(startSizeMax, "Largest size at birth.", "units")
        .BS_FIELD(startColor, "Colour of a particle at birth.")
        .BS_FIELD(gravityModifier, "How strongly particles fall: 1 is 9.81 units/s² downwards, 0 floats.",
                  "x")
        .BS_FIELD(
            maxParticles,
            "Most particles alive at once; further ones are not emitted. Storage is reserved when created.",
            "particles")
        .Range(0, 10000)
        .BS_FIELD(seed, "Seed of the system's own random stream; the same seed gives the same particles.")
        .BS_FIELD(rateOverTime, "Particles emitted per second while a cycle runs.", "particles/s")
        .BS_FIELD(bursts, "Particles emitted at once at times of each cycle.")
        .BS_FIELD(shape,
                  "Where particles start and which way they fly (Cone opens around the object's up axis).")
        .BS_FIELD(shapeRadius, "Radius of the emitting sphere, circle or cone base.", "units")
        .BS_FIELD(coneAngle, "How far from the axis a cone's particles may fly.", "deg")
        .BS_FIELD(sizeOverLifetimeStart, "Size factor at birth, blended to the end factor at death.", "x")
        .BS_FIELD(sizeOverLifetimeEnd, "Size factor at death.", "x")
        .BS_FIELD(colorOverLifetimeStart,
                  "Colour multiplied in at birth, blended to the end colour at death.")
        .BS_FIELD(colorOverLifetimeEnd, "Colour multiplied in at death (a clear alpha fades particles out).")
        .BS_FIELD(stopAction,
                  "What happens to the object when the system has stopped and its last particle died.")
        .BS_METHOD(Play);
}

}  // namespace engine
