/*
 * Turns a clip and its settings into a one-shot. Play goes through the current SoundManager, which
 * hands the sound back to PlayOneShot with its effects channel; without a manager nothing is
 * heard.
 */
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
    r.RegisterAsset<SoundData>("SoundData")
        .BS_FIELD(clip)
        .BS_FIELD(volume)
        .BS_FIELD(pitchOffset)
        .BS_FIELD(randomPitch)
        .BS_FIELD(isActive)
        .BS_METHOD(Play);
}

}  // namespace kit
