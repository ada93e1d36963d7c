/*
 * Lets a scene object start and stop sounds in the engine's mixer. Only the voice from Play is
 * remembered, in _voice; one-shots are started and their ids dropped, and Stop reaches them
 * through the source's own address. Volume and pitch are handed over at the start, while mute is
 * looked up as the voice plays.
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
    // Without this a second Play would layer the clip over itself, and the earlier voice's id
    // would be lost.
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
    // _voice is not cleared when a clip runs out, so the mixer is asked whether that id still
    // sounds.
    return mixer && _voice && mixer->IsVoicePlaying(_voice);
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Register(TypeRegistry& r) {
    r.RegisterComponent<AudioSource>(
         "AudioSource",
         "Plays sound clips on its object: its own clip, or one-shots other components hand it.")
        .BS_FIELD(clip, "The clip Play() plays.")
        .BS_FIELD(volume, "Loudness of what it plays, 0 silent to 1 full.", "0..1")
        .BS_FIELD(pitch, "Playback speed and pitch: 1 as recorded, 2 an octave up, 0.5 an octave down.", "x")
        .BS_FIELD(loop, "Play the clip again from the start each time it ends.")
        .BS_FIELD(mute, "Silence the source without stopping it.")
        .BS_FIELD(playOnEnable, "Play the clip whenever the source becomes enabled.")
        .BS_METHOD(Play)
        .BS_METHOD(Stop);
}

}  // namespace engine
