#include "engine/audio/RegisterAudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& r) {
    r.RegisterComponent<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnEnable", &AudioSource::playOnEnable)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

}  // namespace engine
