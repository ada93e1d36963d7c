/*
 * Starts the real Game scene and checks, through the mixer's list of played clips, which sounds
 * its content sets off and on which channel. The fixture finds the scene's SoundManager and
 * empties the list, so a test counts just what it triggers itself. Playing and muting are checked
 * apart: the saved settings mute the effects or the ambient source, while plays go on being
 * recorded. The last test rebuilds the scene to see the settings applied at start-up.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/FeedbackPlayer.h"
#include "kit/KitSceneFixture.h"
#include "kit/modules/savevalue/SaveValues.h"
#include "kit/modules/sound/SoundData.h"
#include "kit/modules/sound/SoundManager.h"
#include "kit/modules/wallet/Wallet.h"
#include "kit/modules/wallet/WalletsManager.h"

using namespace kit;

namespace {

// The game's own sound set-up, through its "Game" scene.
class SoundManagerTest : public KitSceneTest {
protected:
    // The order matters: the scene must run before Instance() can be asked for, and ClearPlayed()
    // comes last so that sounds from the scene's own start are not counted. A failed ASSERT here
    // keeps the test body from running on a null manager.
    void SetUp() override {
        KitSceneTest::SetUp();
        ASSERT_TRUE(StartGameScene());
        sound = SoundManager::Instance();
        ASSERT_NE(sound, nullptr);
        mixer = engine->GetSystem<engine::AudioMixer>();
        mixer->ClearPlayed();
    }
    SoundManager* sound = nullptr;
    engine::AudioMixer* mixer = nullptr;
};

TEST_F(SoundManagerTest, NamedSoundsPitchAndMissingNames) {
    // The unknown name must be ignored quietly: two calls, one entry.
    sound->TryPlay("Win Game");
    sound->TryPlay("No Such Sound");
    ASSERT_EQ(mixer->Played().size(), 1u);
    EXPECT_EQ(mixer->Played()[0].clip, "sounds/win_game.ogg");

    sound->Click();
    EXPECT_EQ(mixer->Played().back().clip, "sounds/click.ogg");

    // Random pitch stays within 1 +- pitchOffset, on both sides; a sound without it keeps the last
    // pitch. Each plays at its own volume.
    SoundData* collect = nullptr;
    for (SoundData* s : sound->allSounds)
        if (s->Name() == "Collect") collect = s;
    ASSERT_NE(collect, nullptr);
    collect->volume = 0.4f;
    // A pitch of exactly 1 counts for neither side. An even spread over 50 plays gives about 25
    // each, so more than 5 is an easy bar for it, while an offset applied to one side only leaves
    // the other at 0.
    int low = 0, high = 0;
    for (int i = 0; i < 50; ++i) {
        collect->Play();
        float p = mixer->Played().back().pitch;
        EXPECT_GE(p, 0.75f);
        EXPECT_LE(p, 1.25f);
        low += p < 1.0f;
        high += p > 1.0f;
    }
    EXPECT_GT(low, 5);
    EXPECT_GT(high, 5);
    EXPECT_EQ(mixer->Played().back().volume, 0.4f);
    float last = mixer->Played().back().pitch;
    sound->TryPlay("Start Game");  // randomPitch off in content
    EXPECT_EQ(mixer->Played().back().pitch, last);

    collect->isActive = false;
    size_t before = mixer->Played().size();
    collect->Play();
    EXPECT_EQ(mixer->Played().size(), before) << "a switched-off sound never plays";
    collect->isActive = true;
}

TEST_F(SoundManagerTest, TheMoneyWalletSoundsOnEveryAddOnly) {
    Wallet* money = nullptr;
    ASSERT_TRUE(WalletsManager::Instance()->TryGetWallet("Money", money));
    money->Add(1.0f);
    money->Add(2.0f);
    // Asserted, because a refused spend would be silent too and prove nothing about a real one.
    ASSERT_TRUE(money->TryRemove(1, false));
    ASSERT_EQ(mixer->Played().size(), 2u) << "one collect sound per add, none for spending";
    EXPECT_EQ(mixer->Played()[0].clip, "sounds/collect.ogg");
}

TEST_F(SoundManagerTest, MusicLoopsAndSettingsMuteTheirChannelOnly) {
    EXPECT_TRUE(sound->ambientAudioSource->IsPlaying());
    EXPECT_TRUE(sound->ambientAudioSource->loop);
    sound->sfxSoundSettings->SetValue(false);
    EXPECT_TRUE(sound->sfxAudioSource->Mute());
    EXPECT_FALSE(sound->ambientAudioSource->Mute());
    // Toggle() ends in a muted source only because the music setting starts out on.
    sound->ambientSettings->Toggle();
    EXPECT_TRUE(sound->ambientAudioSource->Mute());
    EXPECT_TRUE(sound->ambientAudioSource->IsPlaying()) << "muted channels keep playing";
    sound->sfxSoundSettings->SetValue(true);
    sound->ambientSettings->SetValue(true);
    EXPECT_FALSE(sound->sfxAudioSource->Mute());

    // A disabled sound module no longer follows the settings.
    sound->SetEnabled(false);
    sound->sfxSoundSettings->SetValue(false);
    EXPECT_FALSE(sound->sfxAudioSource->Mute());
    sound->sfxSoundSettings->SetValue(true);
}

TEST_F(SoundManagerTest, TheGameSceneEffectSoundsPlayOnTheEffectsChannelThatTheSwitchMutes) {
    // Effect sets with sounds of their own (HUD refusals and upgrades, bought gates, chunk
    // completion) must use the sound module's effects channel, or the sound switch would not reach them.
    engine::FeedbackPlayer* sample = nullptr;
    for (engine::FeedbackPlayer* fx : engine->FindObjectsOfType<engine::FeedbackPlayer>(true))
        for (const engine::Feedback& f : fx->feedbacks)
            if (f.type == engine::FeedbackType::Sound) {
                EXPECT_EQ(f.source.Get(), sound->sfxAudioSource)
                    << "'" << fx->gameObject().Name() << "' plays " << f.clip.path << " elsewhere";
                sample = fx;
            }
    ASSERT_NE(sample, nullptr) << "no effect set with a sound in the Game scene";
    sound->sfxSoundSettings->SetValue(false);
    // The play is still recorded while the switch is off; what silences it is the mute on the
    // source it went to.
    sample->Play();
    Frames(1);
    ASSERT_FALSE(mixer->Played().empty());
    EXPECT_EQ(mixer->Played().back().source, sound->sfxAudioSource->Id());
    EXPECT_TRUE(sound->sfxAudioSource->Mute()) << "switched off";
    sound->sfxSoundSettings->SetValue(true);
}

TEST_F(SoundManagerTest, SavedSettingsApplyBeforeTheFirstFrame) {
    // The key is "SaveItemKeyBool" followed by the setting's item ID, here "Music". It is written
    // before the scene is built again, so the new module finds it on loading.
    engine->GetSystem<engine::SaveFile>()->SetBool("SaveItemKeyBoolMusic", false);
    // A fresh application start with the music switched off.
    Scenes().LoadScene("Game");
    // Removing the manager's whole root makes the second load build a new one. The fixture's sound
    // pointer is stale from here on, so the checks ask Instance() again.
    engine->DestroyImmediate(&SoundManager::Instance()->gameObject().transform().Root().gameObject());
    ASSERT_TRUE(Scenes().LoadScene("Game"));
    Frames(1);
    EXPECT_TRUE(SoundManager::Instance()->ambientAudioSource->Mute());
    EXPECT_FALSE(SoundManager::Instance()->sfxAudioSource->Mute());
}

}  // namespace
