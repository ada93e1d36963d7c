#pragma once
// An audio channel on a scene object: one looping or one-shot clip of its own, plus any number of
// overlapping one-shots; volume, pitch (by resampling) and mute.
#include "engine/content/ContentPath.h"
#include "engine/core/Component.h"

namespace engine {

class AudioMixer;
class TypeRegistry;

class AudioSource : public Component {
public:
    /// The source's own clip, played by Play().
    AudioClipPath clip;
    float volume = 1.0f;
    /// 1 is the clip's own speed and pitch; 2 an octave up.
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    /// Play the clip when the source becomes enabled.
    bool playOnEnable = false;

    /// Plays the source's clip from the start (stopping its earlier Play).
    void Play();
    /// Stops the source's clip and every one-shot it started.
    void Stop();
    /// Plays a clip once at volume * volumeScale, overlapping whatever already plays.
    void PlayOneShot(const AudioClipPath& oneShot, float volumeScale = 1.0f);
    /// True while the source's own clip plays.
    bool IsPlaying() const;

    float Pitch() const { return pitch; }
    void SetPitch(float p) { pitch = p; }
    bool Mute() const { return mute; }
    /// Muted sources keep playing silently.
    void SetMute(bool m) { mute = m; }
    void SetVolume(float v) { volume = v; }

    void OnEnable() override;
    void OnDisable() override;

    static void Register(TypeRegistry& registry);

private:
    AudioMixer* Mixer() const;
    uint32_t _voice = 0;
};

}  // namespace engine
