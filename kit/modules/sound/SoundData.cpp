#include "kit/modules/sound/SoundData.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "kit/modules/sound/SoundManager.h"

namespace kit {

std::string SoundData::Name() const {
    const std::string& id = AssetId();
    size_t slash = id.find_last_of('/');
    // With no slash the whole identifier is the name.
    return slash == std::string::npos ? id : id.substr(slash + 1);
}

void SoundData::Play() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(this);
}

void SoundData::PlayOneShot(engine::AudioSource* channel) {
    if (!isActive || !channel || clip.Empty()) return;
    if (randomPitch) {
        engine::Engine* e = engine::Engine::Current();
        // A pitchOffset of 0.25 gives a pitch between 0.75 and 1.25; without a current engine the
        // pitch is 1.
        float r = e ? e->random().Range(-pitchOffset, pitchOffset) : 0.0f;
        channel->SetPitch(1.0f + r);
    }
    channel->PlayOneShot(clip, volume);
}

void SoundData::Register(engine::TypeRegistry& r) {
    r.RegisterAsset<SoundData>(
         "SoundData",
         "A sound effect played as a one-shot on the effects channel, with an optional random pitch.")
        .BS_FIELD(clip, "The sound file.")
        .BS_FIELD(volume, "Loudness of the one-shot.", "0..1")
        .BS_FIELD(pitchOffset, "Half-width of the random pitch spread around 1.", "x")
        .BS_FIELD(randomPitch, "Draw a pitch within the spread for each play.")
        .BS_FIELD(isActive, "Whether it plays; a switched-off sound never does.")
        .BS_METHOD(Play);
}

}  // namespace kit
