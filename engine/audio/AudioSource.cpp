#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"

namespace engine {

AudioMixer* AudioSource::Mixer() const {
    return engine().GetSystem<AudioMixer>();
}

void AudioSource::Play() {
    AudioMixer* mixer = Mixer();
    if (!mixer || clip.Empty()) return;
    if (_voice) mixer->StopVoice(_voice);
    _voice = mixer->StartVoice(mixer->LoadClip(clip), clip.path, volume, pitch, loop, this);
}

void AudioSource::Stop() {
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

}  // namespace engine
