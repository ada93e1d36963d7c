#pragma once
// A short sound: a clip with its volume and an optional random pitch spread. A data asset; its name
// (the last part of its identifier) is the name the sound module plays it by.
#include <string>

#include "engine/content/ContentPath.h"
#include "engine/content/DataAsset.h"

namespace engine {
class AudioSource;
}

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class SoundData : public engine::DataAsset {
public:
    engine::AudioClipPath clip;
    /// Volume scale of the one-shot.
    float volume = 1.0f;
    /// Half-width of the random pitch spread.
    float pitchOffset = 0.25f;
    bool randomPitch = true;
    /// A switched-off sound never plays.
    bool isActive = true;

    /// The asset's own name ("Win Game" for "sounds/Win Game").
    std::string Name() const;
    /// Plays on the sound module's effects channel.
    void Play();
    /// Plays once on `channel`, overlapping what it already plays; with randomPitch the channel's
    /// pitch becomes 1 +- pitchOffset first.
    void PlayOneShot(engine::AudioSource* channel);

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace kit
