#include "kit/modules/sound/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"
#include "kit/modules/savevalue/SaveValues.h"
#include "kit/modules/sound/SoundData.h"

namespace kit {

void SoundManager::Setup(TarvelManager* manager) {
    s_instance = this;
    _tarvelManager = manager;
    for (SoundData* s : allSounds)
        if (s) _sounds.emplace(s->Name(), s);  // the first sound of a name wins
    if (ambientSettings)
        _ambientSetting = ambientSettings->OnValueChanged.Subscribe(this, &SoundManager::OnAmbientSetting);
    if (sfxSoundSettings)
        _sfxSetting = sfxSoundSettings->OnValueChanged.Subscribe(this, &SoundManager::OnSfxSetting);
    if (ambientAudioSource) {
        ambientAudioSource->loop = true;
        ambientAudioSource->playOnEnable = true;
        ambientAudioSource->Play();
    }
}

void SoundManager::OnStart() {
    // The saved values may have been loaded before Setup subscribed: apply them now.
    if (ambientAudioSource && ambientSettings && !ambientSettings->CurrentValue())
        ambientAudioSource->SetMute(true);
    // Only the off state needs applying here; a switch that is on leaves the channel's mute state
    // as it is.
    if (sfxAudioSource && sfxSoundSettings && !sfxSoundSettings->CurrentValue())
        sfxAudioSource->SetMute(true);
}

void SoundManager::OnAmbientSetting(bool on) {
    // The setting means "audible", so its value is inverted for the mute flag.
    if (ambientAudioSource) ambientAudioSource->SetMute(!on);
}

void SoundManager::OnSfxSetting(bool on) {
    if (sfxAudioSource) sfxAudioSource->SetMute(!on);
}

void SoundManager::OnDisable() {
    _ambientSetting.End();
    _sfxSetting.End();
}

void SoundManager::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void SoundManager::PlaySound(SoundData* sound) {
    if (sound) sound->PlayOneShot(sfxAudioSource);
}

void SoundManager::Click() {
    PlaySound(click);
}

void SoundManager::TryPlay(const std::string& soundName) {
    auto it = _sounds.find(soundName);
    // An unknown name is silently ignored.
    if (it != _sounds.end()) PlaySound(it->second);
}

void SoundManager::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<SoundManager>("SoundManager",
                                      "The sound module: plays one-shot effects and loops the ambient music, "
                                      "each channel switched by a saved setting.")
        .BS_FIELD(sfxAudioSource, "The channel all one-shots play on.")
        .BS_FIELD(ambientAudioSource, "The channel that loops the ambient music (its clip is the music).")
        .BS_FIELD(click, "The common click sound of buttons.")
        .BS_FIELD(allSounds, "Sounds that can be played by name.")
        .BS_FIELD(ambientSettings, "The on/off setting of the music channel.")
        .BS_FIELD(sfxSoundSettings, "The on/off setting of the effects channel.")
        .BS_METHOD(Click);
}

}  // namespace kit
