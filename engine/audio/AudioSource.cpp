/*
 * Turns a scene object's audio settings into mixer voices, looking the mixer up on each call and
 * doing nothing when there is none. Play remembers its voice in _voice, where zero means no voice,
 * while one-shots are started with the same owner but their handles are dropped.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"

namespace engine {

AudioMixer* AudioSource::Mixer() const {
    return engine().GetSystem<AudioMixer>();
}

void AudioSource::Play() {
    AudioMixer* mixer = Mixer();
    if (!mixer || clip.Empty()) return;
    // The handle is about to be overwritten, so its voice ends first.
    if (_voice) mixer->StopVoice(_voice);
    _voice = mixer->StartVoice(mixer->LoadClip(clip), clip.path, volume, pitch, loop, this);
}

void AudioSource::Stop() {
    // Stopping by owner also reaches the one-shots, whose handles were not kept.
    if (AudioMixer* mixer = Mixer()) mixer->StopVoicesOf(this);
    _voice = 0;
}

void AudioSource::PlayOneShot(const AudioClipPath& oneShot, float volumeScale) {
    AudioMixer* mixer = Mixer();
    if (!mixer || oneShot.Empty()) return;
    mixer->StartVoice(mixer->LoadClip(oneShot), oneShot.path, volume * volumeScale, pitch, false, this);
}

bool AudioSource::IsPlaying() const {
    AudioMixer* mixer = Mixer();
    return mixer && _voice && mixer->IsVoicePlaying(_voice);
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Register(TypeRegistry& r) {
    r.RegisterComponent<AudioSource>("AudioSource")
        .BS_FIELD(clip)
        .BS_FIELD(volume)
        .BS_FIELD(pitch)
        .BS_FIELD(loop)
        .BS_FIELD(mute)
        .BS_FIELD(playOnEnable)
        .BS_METHOD(Play)
        .BS_METHOD(Stop);
}

}  // namespace engine
