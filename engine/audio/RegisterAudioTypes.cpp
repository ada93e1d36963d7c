/*
 * Forwards the registry to AudioSource, which lists its own fields.
 */
#include "engine/audio/RegisterAudioTypes.h"

#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& r) {
    AudioSource::Register(r);
}

}  // namespace engine
