/*
 * Runs a list of effects, each at once or after its delay. Play fires the undelayed ones itself
 * and queues the rest in _pending, which OnUpdate works through against a scaled and an unscaled
 * clock. Fire turns one record into a tween, a sound, a burst or a pulse; only tweens leave a
 * handle, in _motions, for Pause and Stop to act on. The queue and the handles together decide
 * whether the player counts as playing.
 */
#include "engine/fx/FeedbackPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenEngine.h"

namespace engine {

void FeedbackPlayer::Play() {
    // Resuming leaves both clocks as they were, so a 1 s delay paused at 0.4 s still has 0.6 s to
    // wait.
    if (_paused) {
        _paused = false;
        for (Tween& t : _motions) t.Play();
        return;
    }
    Stop();
    _scaledClock = 0.0f;
    _unscaledClock = 0.0f;
    for (size_t i = 0; i < feedbacks.size(); ++i) {
        const Feedback& f = feedbacks[i];
        if (!f.active) continue;
        // The queue stores an index and not a pointer, because the feedbacks vector may reallocate
        // before the delay is over.
        if (f.delay <= 0.0f)
            Fire(f);
        else
            _pending.push_back({i, f.delay, f.unscaledTime});
    }
}

void FeedbackPlayer::Pause() {
    // Without this check an idle player would be marked paused, and the next Play would take the
    // resume branch and start nothing.
    if (!IsPlaying()) return;
    _paused = true;
    for (Tween& t : _motions) t.Pause();
}

void FeedbackPlayer::Stop() {
    _paused = false;
    _pending.clear();
    for (Tween& t : _motions) t.Complete();
    _motions.clear();
}

// Sounds, bursts and pulses leave nothing to track once fired, so a set of only undelayed ones is
// already not playing when Play returns.
bool FeedbackPlayer::IsPlaying() const {
    if (!_pending.empty()) return true;
    for (const Tween& t : _motions)
        if (t.IsActive()) return true;
    return false;
}

void FeedbackPlayer::OnEnable() {
    if (playOnEnable) Play();
}

void FeedbackPlayer::OnDisable() {
    // This also clears the paused state, so a Play after re-enabling starts the set afresh instead
    // of resuming it.
    Stop();
}

void FeedbackPlayer::OnUpdate() {
    // Returning before the clocks advance is what holds the pending delays during a pause.
    if (_paused) return;
    // Forget finished motions so the list does not grow over a long run.
    std::erase_if(_motions, [](const Tween& t) { return !t.IsActive(); });
    // The clocks matter only to pending effects and Play resets them, so they need not run on when
    // the queue is empty.
    if (_pending.empty()) return;
    const Time& time = engine().time();
    _scaledClock += time.DeltaTime();
    _unscaledClock += time.UnscaledDeltaTime();
    // Fire in authored order; an effect may Play or Stop the player, so work on the list as it is then.
    for (size_t i = 0; i < _pending.size();) {
        const Pending p = _pending[i];
        // The small tolerance absorbs rounding in the summed frame times, which could otherwise
        // make an effect fire one frame late.
        if ((p.unscaled ? _unscaledClock : _scaledClock) + 1e-5f < p.at) {
            ++i;
            continue;
        }
        // The entry must go before Fire runs, since the effect may change the queue and make `i`
        // point at something else. `i` is not advanced, because the next entry has moved into this
        // place.
        _pending.erase(_pending.begin() + static_cast<long>(i));
        // The list may have been shortened since Play, which would leave the index out of range.
        if (p.index < feedbacks.size()) Fire(feedbacks[p.index]);
        // If the effect paused the player, other effects due this frame stay queued until it is
        // resumed.
        if (_paused) return;
    }
}

void FeedbackPlayer::Fire(const Feedback& f) {
    switch (f.type) {
        case FeedbackType::CameraShake:
        case FeedbackType::PunchScale:
        case FeedbackType::PunchPosition: {
            TweenEngine* tweens = engine().GetSystem<TweenEngine>();
            if (!tweens) {
                Log::Warning("FeedbackPlayer on '" + gameObject().Name() +
                             "': the engine has no TweenEngine.");
                return;
            }
            GameObject* target = f.target.Get();
            if (!target && f.type == FeedbackType::CameraShake) {
                // The main camera is looked up each time a shake fires, so a change of camera
                // between plays is followed.
                Camera* main = Camera::Main(engine());
                target = main ? &main->gameObject() : nullptr;
            }
            if (!target && f.type != FeedbackType::CameraShake) target = &gameObject();
            if (!target) {
                Log::Warning("FeedbackPlayer on '" + gameObject().Name() +
                             "': a camera shake has no target and there is no main camera.");
                return;
            }
            Transform& t = target->transform();
            // ShakePosition takes the duration before the amount, the punches take them the other
            // way round.
            Tween tw = f.type == FeedbackType::CameraShake
                           ? tweens->ShakePosition(t, f.duration, f.amount, f.vibrato)
                       : f.type == FeedbackType::PunchScale
                           ? tweens->PunchScale(t, f.amount, f.duration, f.vibrato, f.elasticity)
                           : tweens->PunchPosition(t, f.amount, f.duration, f.vibrato, f.elasticity);
            // The same flag chose the clock of the delay, so wait and motion run on the same time.
            tw.SetUnscaledTime(f.unscaledTime);
            _motions.push_back(tw);
            break;
        }
        case FeedbackType::Sound: {
            AudioSource* source = f.source.Get();
            if (!source) source = GetComponent<AudioSource>();
            if (!source) {
                Log::Warning("FeedbackPlayer on '" + gameObject().Name() +
                             "': a sound effect has no audio source (set one or add one to the object).");
                return;
            }
            // A maximum below the minimum is raised to it: 1.2 and 0.9 give 1.2 for both, and the
            // random draw is then skipped.
            float lo = f.pitchMin, hi = f.pitchMax < f.pitchMin ? f.pitchMin : f.pitchMax;
            source->SetPitch(lo == hi ? lo : engine().random().Range(lo, hi));
            source->PlayOneShot(f.clip, f.volume);
            break;
        }
        case FeedbackType::ParticleBurst:
            if (ParticleSystem* ps = f.particles.Get())
                ps->Emit(f.burstCount);
            else
                Log::Warning("FeedbackPlayer on '" + gameObject().Name() +
                             "': a particle burst has no particle system.");
            break;
        case FeedbackType::HapticPulse:
            engine().platform().HapticPulse(f.intensity, f.duration);
            break;
    }
}

void FeedbackPlayer::Register(TypeRegistry& r) {
    r.RegisterComponent<FeedbackPlayer>(
         "FeedbackPlayer",
         "Plays an authored set of effects together when told to (a win, a purchase, a ball scoring).")
        .BS_FIELD(feedbacks, "The effects, each with its own delay.")
        .BS_FIELD(playOnEnable, "Play whenever the component becomes enabled.")
        .BS_METHOD(Play)
        .BS_METHOD(Pause)
        .BS_METHOD(Stop)
        .Check([](const FeedbackPlayer& player, ReadContext& ctx) {
            // Play looks for the player's own source when a sound names none (a player read on its
            // own, with no object, has none to look at).
            if (!player.HasGameObject() || player.GetComponent<AudioSource>()) return;
            // The nested scopes place the error at the exact field, such as feedbacks, 2, source.
            ReadContext::Scope list(ctx, "feedbacks");
            for (size_t i = 0; i < player.feedbacks.size(); ++i) {
                const Feedback& f = player.feedbacks[i];
                // Sounds that are switched off are passed over because Play never fires them.
                if (f.type != FeedbackType::Sound || !f.active || f.source.Get()) continue;
                ReadContext::Scope entry(ctx, i);
                ReadContext::Scope field(ctx, "source");
                ctx.Error(
                    "a sound with no audio source never plays: set one, or add an AudioSource to its object");
            }
        });
}

}  // namespace engine
