#pragma once
// The sound module: an effects channel for every one-shot and an ambient channel that loops the music;
// sounds by reference, by name and the common click; two saved switches mute the channels.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Subscription.h"
#include "kit/core/ISetup.h"

namespace engine {
class AudioSource;
}

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class SaveValueBool;
class SoundData;

class SoundManager : public engine::Component, public ISetup {
public:
    static SoundManager* Instance() { return s_instance; }

    engine::AudioSource* sfxAudioSource = nullptr;
    engine::AudioSource* ambientAudioSource = nullptr;
    SoundData* click = nullptr;
    std::vector<SoundData*> allSounds;
    SaveValueBool* ambientSettings = nullptr;
    SaveValueBool* sfxSoundSettings = nullptr;

    TarvelManager* GetTarvelManager() const override { return _tarvelManager; }
    void Setup(TarvelManager* manager) override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// PlayOneShot on the effects channel.
    void PlaySound(SoundData* sound);
    /// Plays the click sound.
    void Click();
    /// Plays the sound with this name if the table has it.
    void TryPlay(const std::string& soundName);

    static void Register(engine::TypeRegistry& registry);

private:
    void OnAmbientSetting(bool on);
    void OnSfxSetting(bool on);

    static inline SoundManager* s_instance = nullptr;
    std::map<std::string, SoundData*> _sounds;
    TarvelManager* _tarvelManager = nullptr;
    engine::Subscription _ambientSetting, _sfxSetting;
};

}  // namespace kit
