#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "support/AllocationCounter.h"

using namespace engine;

namespace {

// A clip whose sample at frame i is i (so resampled output shows the read position).
std::unique_ptr<AudioClip> Ramp(size_t frames, int rate) {
    std::vector<float> s(frames);
    for (size_t i = 0; i < frames; ++i) s[i] = static_cast<float>(i) / static_cast<float>(frames);
    return AudioClip::FromSamples(std::move(s), 1, rate, "ramp");
}

struct AudioTest : ::testing::Test {
    Engine engine;
    AudioMixer* mixer = nullptr;
    AudioSource* source = nullptr;
    void SetUp() override {
        mixer = &engine.AddSystem<AudioMixer>(BALLSTREAM_SOURCE_DIR "/content", 1000);
        mixer->AddClip("ramp", Ramp(100, 1000));
        mixer->AddClip("ones", AudioClip::FromSamples(std::vector<float>(100, 0.25f), 1, 1000, "ones"));
        source = engine.CreateObject("Channel")->AddComponent<AudioSource>();
    }
};

TEST_F(AudioTest, OneShotsOverlapAndPitchResamples) {
    source->PlayOneShot({"ones"});
    source->PlayOneShot({"ones"}, 2.0f);
    std::vector<float> out(20);
    mixer->Render(out.data(), 10);
    EXPECT_FLOAT_EQ(out[0], 0.75f) << "0.25 + 0.5: the two one-shots sum";
    EXPECT_EQ(mixer->VoiceCount(), 2u);

    mixer->StopVoicesOf(source);
    source->SetPitch(2.0f);
    source->PlayOneShot({"ramp"});
    mixer->Render(out.data(), 10);
    // At pitch 2 the voice reads every second source frame.
    EXPECT_NEAR(out[2 * 5], 10.0f / 100.0f, 1e-5f);
    mixer->Render(out.data(), 10);
    mixer->Render(out.data(), 10);
    mixer->Render(out.data(), 10);
    mixer->Render(out.data(), 10);
    EXPECT_EQ(mixer->VoiceCount(), 0u) << "a 100-frame clip at pitch 2 ends after 50 output frames";

    ASSERT_EQ(mixer->Played().size(), 3u);
    EXPECT_EQ(mixer->Played()[1].volume, 2.0f);
    EXPECT_EQ(mixer->Played()[2].pitch, 2.0f);
    EXPECT_EQ(mixer->Played()[2].clip, "ramp");
}

// A stream plays one hit per ball: each clip keeps only its newest few one-shots, stacked ones are
// detuned a little, and the clip's own loop and other clips are left alone.
TEST_F(AudioTest, AClipKeepsItsNewestOneShotsAndDetunesTheStack) {
    mixer->maxVoicesPerClip = 3;
    const AudioClip* ones = mixer->LoadClip({"ones"});
    source->clip = {"ones"};
    source->loop = true;
    source->Play();
    uint32_t ids[5];
    for (uint32_t& id : ids) id = mixer->StartVoice(ones, "ones", 1.0f, 1.0f, false, source);
    EXPECT_FALSE(mixer->IsVoicePlaying(ids[0]));
    EXPECT_FALSE(mixer->IsVoicePlaying(ids[1]));
    for (int i = 2; i < 5; ++i) EXPECT_TRUE(mixer->IsVoicePlaying(ids[i])) << i;
    EXPECT_TRUE(source->IsPlaying()) << "the loop is not one of the one-shots given way";
    EXPECT_EQ(mixer->VoicesOf(ones), 4);
    source->PlayOneShot({"ramp"});
    EXPECT_EQ(mixer->VoiceCount(), 5u);
    EXPECT_EQ(mixer->Played().size(), 7u) << "every start is still recorded";

    mixer->StopVoicesOf(source);
    const uint32_t alone = mixer->StartVoice(ones, "ones", 1.0f, 1.25f, false, source);
    EXPECT_FLOAT_EQ(mixer->VoicePitch(alone), 1.25f) << "a one-shot alone plays at the pitch asked";
    bool detuned = false;
    for (int i = 0; i < 8; ++i) {
        const float p = mixer->VoicePitch(mixer->StartVoice(ones, "ones", 1.0f, 1.25f, false, source));
        EXPECT_GE(p, 1.25f * 0.96f);
        EXPECT_LE(p, 1.25f * 1.04f);
        detuned = detuned || p != 1.25f;
    }
    EXPECT_TRUE(detuned);
}

// Many loud voices at once stay under full scale, still loud; a quiet sound passes untouched, and after
// a burst the level comes back.
TEST_F(AudioTest, TheLimiterHoldsAStackUnderTheCeilingAndLetsGoAfter) {
    mixer->AddClip("loud", AudioClip::FromSamples(std::vector<float>(400, 0.9f), 1, 1000, "loud"));
    std::vector<float> out(2 * 400);
    source->PlayOneShot({"ones"});
    mixer->Render(out.data(), 10);
    EXPECT_FLOAT_EQ(out[0], 0.25f);

    mixer->StopVoicesOf(source);
    for (int i = 0; i < 6; ++i) source->PlayOneShot({"loud"});
    mixer->Render(out.data(), 300);
    float highest = 0.0f;
    for (int i = 0; i < 2 * 300; ++i) highest = std::max(highest, std::fabs(out[i]));
    EXPECT_LE(highest, mixer->limiterCeiling);
    EXPECT_GT(highest, 0.85f);
    EXPECT_LT(mixer->LimiterGain(), 0.2f);

    mixer->StopVoicesOf(source);
    mixer->Render(out.data(), 400);  // 0.4 s of silence: five release half-times at 1 kHz
    source->PlayOneShot({"ones"});
    mixer->Render(out.data(), 1);
    EXPECT_NEAR(out[0], 0.25f, 0.01f);
}

// The window opens the sound device after the first sounds may have started; a device that runs at
// another rate than asked must not change their pitch.
TEST_F(AudioTest, AVoicePlayingWhenTheOutputRateChangesKeepsItsPitch) {
    mixer->limiterCeiling = 1.0f;  // the ramp reaches 0.98: read positions, not the limiter, are checked
    source->PlayOneShot({"ramp"});
    std::vector<float> out(2 * 100);
    mixer->Render(out.data(), 10);
    EXPECT_NEAR(out[2 * 9], 9.0f / 100.0f, 1e-5f);
    mixer->SetSampleRate(500);  // half the rate: two source frames per output frame
    mixer->Render(out.data(), 10);
    EXPECT_NEAR(out[0], 10.0f / 100.0f, 1e-5f);
    EXPECT_NEAR(out[2 * 9], 28.0f / 100.0f, 1e-5f);
    mixer->Render(out.data(), 34);
    EXPECT_EQ(mixer->VoiceCount(), 1u) << "source frames 30..98 take 35 output frames at 500 Hz";
    mixer->Render(out.data(), 1);
    EXPECT_EQ(mixer->VoiceCount(), 0u);
    // A voice started after the change is made for the new rate.
    source->PlayOneShot({"ramp"});
    mixer->Render(out.data(), 2);
    EXPECT_NEAR(out[2 * 1], 2.0f / 100.0f, 1e-5f);
}

TEST_F(AudioTest, LoopMuteAndStopWithTheSource) {
    source->clip = {"ones"};
    source->loop = true;
    source->Play();
    std::vector<float> out(2 * 250);
    mixer->Render(out.data(), 250);
    EXPECT_FLOAT_EQ(out[2 * 249], 0.25f) << "a loop keeps playing past its end";
    EXPECT_TRUE(source->IsPlaying());
    source->SetMute(true);
    mixer->Render(out.data(), 10);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_TRUE(source->IsPlaying()) << "muted sources keep playing silently";
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(mixer->VoiceCount(), 0u);
}

// A hold (an ad over the game) silences every voice and keeps it at its sample: a loop goes on from
// there and a one-shot does not run out meanwhile; a one-shot asked for under it is refused, a loop
// waits. The game's own pause, a time scale of 0, leaves the sound playing.
TEST_F(AudioTest, AHoldKeepsEveryVoiceAtItsSampleUntilReleased) {
    source->clip = {"ramp"};
    source->loop = true;
    source->Play();
    std::vector<float> out(2 * 10);
    mixer->Render(out.data(), 10);
    EXPECT_NEAR(out[2 * 9], 9.0f / 100.0f, 1e-5f);

    mixer->SetHeld(true);
    mixer->Render(out.data(), 10);
    EXPECT_EQ(out, std::vector<float>(2 * 10, 0.0f)) << "silence under the hold";
    const size_t played = mixer->Played().size();
    source->PlayOneShot({"ones"});
    EXPECT_EQ(mixer->VoiceCount(), 1u) << "a one-shot under the hold is refused";
    EXPECT_EQ(mixer->Played().size(), played);
    auto* music = engine.CreateObject("Music")->AddComponent<AudioSource>();
    music->clip = {"ones"};
    music->loop = true;
    music->Play();
    EXPECT_TRUE(music->IsPlaying()) << "a loop started under the hold waits for it";

    mixer->SetHeld(false);
    mixer->Render(out.data(), 1);
    EXPECT_NEAR(out[0], 10.0f / 100.0f + 0.25f, 1e-5f) << "the ramp at its next sample, the new loop begun";

    // The null output: a short one-shot outlasts a long hold, then ends once time runs for it.
    source->Stop();
    music->Stop();
    source->PlayOneShot({"ones"});  // 0.1 s
    mixer->SetHeld(true);
    for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_EQ(mixer->VoiceCount(), 1u);
    mixer->SetHeld(false);
    for (int i = 0; i < 7; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_EQ(mixer->VoiceCount(), 0u);

    engine.time().SetTimeScale(0.0f);  // the game paused itself
    source->PlayOneShot({"ones"});
    for (int i = 0; i < 7; ++i) engine.Step(1.0f / 60.0f);
    EXPECT_EQ(mixer->VoiceCount(), 0u) << "a paused game's sound plays on";
}

// With no device a frame of any length (a suspended machine, a recorded step of hours) only moves the
// voices on: nothing is allocated for it, a one-shot it outlasts ends, and a loop goes on from where
// the time it covered leaves it.
TEST_F(AudioTest, TheNullOutputCrossesALongFrameWithoutABuffer) {
    source->clip = {"ramp"};
    source->loop = true;
    source->Play();
    auto* shot = engine.CreateObject("Shot")->AddComponent<AudioSource>();
    shot->PlayOneShot({"ones"});
    engine.Step(0.05f);  // 50 frames: settles whatever a first frame makes
    ASSERT_EQ(mixer->VoiceCount(), 2u);

    const long before = AllocationCount();
    engine.Step(10000.0f);  // 10 million output frames
    EXPECT_EQ(AllocationCount(), before);
    EXPECT_EQ(mixer->VoiceCount(), 1u) << "the one-shot ran out during the long frame";
    EXPECT_TRUE(source->IsPlaying());
    std::vector<float> out(2);
    mixer->Render(out.data(), 1);
    EXPECT_NEAR(out[0], 50.0f / 100.0f, 0.02f) << "the loop at frame 50 of its 100 again";
}

// The null output's record of plays: a one-shot played again and again allocates nothing, and a long
// run keeps only its latest plays.
TEST_F(AudioTest, TheNullOutputRecordsPlaysWithoutAllocatingAndKeepsTheLatest) {
    const AudioClipPath longName{"sounds/a name too long to fit in a string.wav"};
    mixer->AddClip(longName.path, AudioClip::FromSamples(std::vector<float>(10, 0.5f), 1, 1000, "long"));
    source->PlayOneShot(longName);
    engine.Step(1.0f / 60.0f);
    const long before = AllocationCount();
    for (int i = 0; i < 200; ++i) {
        source->PlayOneShot(longName, 0.5f);
        engine.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(AllocationCount(), before);
    ASSERT_EQ(mixer->Played().size(), 201u);
    EXPECT_EQ(mixer->Played().back().clip, longName.path);

    const size_t kept = AudioMixer::kPlayedKept;
    for (size_t i = 0; i < kept; ++i) source->PlayOneShot(i % 2 ? AudioClipPath{"ones"} : longName);
    EXPECT_LE(mixer->Played().size(), kept);
    EXPECT_GE(mixer->Played().size(), kept / 2);
    EXPECT_EQ(mixer->Played().back().clip, "ones") << "the latest play is last";
}

TEST_F(AudioTest, StreamingFeedsTheDeviceThroughTheRing) {
    mixer->SetStreaming(true);
    source->PlayOneShot({"ones"});
    engine.Step(1.0f / 60.0f);
    std::vector<float> out(2 * 40);
    mixer->Pull(out.data(), 40);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    // Asking for more than was mixed ahead gives silence, never stale data.
    std::vector<float> big(2 * 1000, 9.0f);
    mixer->Pull(big.data(), 1000);
    EXPECT_FLOAT_EQ(big[2 * 999], 0.0f);
}

// With a device, a hold silences it at once, not once the sound mixed ahead has drained: that waits
// in the ring, and on release the loop goes on from the sample last heard, without a gap.
TEST_F(AudioTest, AHoldSilencesTheDeviceAtOnceAndResumesWhereItWasHeard) {
    mixer->SetStreaming(true);
    source->clip = {"ramp"};
    source->loop = true;
    source->Play();
    engine.Step(1.0f / 60.0f);  // mixes 80 frames ahead (80 ms at this rate)
    std::vector<float> out(2 * 10);
    mixer->Pull(out.data(), 10);
    EXPECT_NEAR(out[2 * 9], 9.0f / 100.0f, 1e-5f);

    mixer->SetHeld(true);
    mixer->Pull(out.data(), 10);
    EXPECT_EQ(out, std::vector<float>(2 * 10, 0.0f)) << "silence from the first pull under the hold";
    for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
    mixer->SetHeld(false);

    std::vector<float> resumed(2 * 80);
    engine.Step(1.0f / 60.0f);  // tops the ring up to 80 frames again
    mixer->Pull(resumed.data(), 80);
    for (int f = 0; f < 80; ++f)
        ASSERT_NEAR(resumed[2 * f], static_cast<float>(10 + f) / 100.0f, 1e-5f) << "frame " << f;
}

// A file of `bytes` in the test's scratch folder, removed with the object.
struct ScratchFile {
    std::string path;
    ScratchFile(const std::string& name, const std::string& bytes) : path(testing::TempDir() + "/" + name) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    ~ScratchFile() { std::remove(path.c_str()); }
};

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(AudioClipTest, ReadsTheGameOggFilesWholeAndWavStillReads) {
    std::string error;
    auto click = AudioClip::Load(BALLSTREAM_SOURCE_DIR "/content/sounds/click.ogg", &error);
    ASSERT_TRUE(click) << error;
    EXPECT_EQ(click->SampleRate(), 22050);
    EXPECT_EQ(click->Channels(), 1);
    EXPECT_EQ(click->Name(), "click.ogg");
    // 30 ms synthesised: the decoder gives back the encoded length.
    EXPECT_NEAR(click->Seconds(), 0.03f, 0.002f);
    // The music loop is many decode blocks long: 32 beats at 112 a minute, all of them.
    auto music = AudioClip::Load(BALLSTREAM_SOURCE_DIR "/content/sounds/music_loop.ogg", &error);
    ASSERT_TRUE(music) << error;
    EXPECT_NEAR(music->Seconds(), 32.0f * 60.0f / 112.0f, 0.01f);
    float peak = 0.0f;
    for (size_t f = 0; f < music->Frames(); ++f) peak = std::max(peak, std::abs(music->Sample(f, 0)));
    EXPECT_GT(peak, 0.3f) << "sound, not silence";
    EXPECT_LE(peak, 1.1f);

    // A WAV still reads through the same call, told apart by its header whatever its name says.
    std::string wav = "RIFF";
    auto le = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    le(36 + 8, 4);
    wav += "WAVEfmt ";
    for (uint32_t v : {16u, 1u | (1u << 16), 8000u, 16000u, 2u | (16u << 16)}) le(v, 4);
    wav += "data";
    le(8, 4);
    for (int16_t v : {0, 16384, -16384, 32767}) le(static_cast<uint16_t>(v), 2);
    ScratchFile named("pcm.ogg", wav);
    auto pcm = AudioClip::Load(named.path, &error);
    ASSERT_TRUE(pcm) << error;
    EXPECT_EQ(pcm->SampleRate(), 8000);
    ASSERT_EQ(pcm->Frames(), 4u);
    EXPECT_FLOAT_EQ(pcm->Sample(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(pcm->Sample(2, 0), -0.5f);

    EXPECT_FALSE(AudioClip::Load("/nonexistent.ogg", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    ScratchFile bad("bad.wav", "RIFF....WAVEjunk");
    EXPECT_FALSE(AudioClip::Load(bad.path, &error));
    EXPECT_NE(error.find("fmt or data"), std::string::npos);
    ScratchFile text("text.ogg", "just some text");
    EXPECT_FALSE(AudioClip::Load(text.path, &error));
    EXPECT_EQ(error, text.path + ": neither Ogg Vorbis nor WAV (expected an OggS or a RIFF/WAVE header)");
}

// Damaged Ogg files are refused with a message naming the file, a cut one is read as far as its whole
// pages go, and none is read out of bounds; the header check agrees with decoding on every one.
TEST(AudioClipTest, DamagedOggFilesAreRefusedAndCutOnesReadAsFarAsTheyGo) {
    const std::string good = ReadBytes(BALLSTREAM_SOURCE_DIR "/content/sounds/music_loop.ogg");
    ASSERT_GT(good.size(), 30000u);
    auto flipped = [&](size_t at) {
        std::string s = good;
        s[at] = static_cast<char>(s[at] ^ 0x5A);
        return s;
    };
    const struct {
        const char* name;
        std::string bytes;
        const char* refusal;  // nullptr: decodes
    } cases[] = {
        {"magicOnly", "OggS", "no whole Ogg page"},
        {"firstPageCut", good.substr(0, 40), "no whole Ogg page"},
        {"cutInTheSound", good.substr(0, good.size() / 2), nullptr},
        {"commentHeaderByte", flipped(80), "fails its checksum"},
        {"soundByte", flipped(good.size() - 100), "fails its checksum"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFile file(std::string(c.name) + ".ogg", c.bytes);
        std::string decodeError, checkError;
        auto clip = AudioClip::Load(file.path, &decodeError);
        EXPECT_EQ(clip == nullptr, c.refusal != nullptr) << decodeError;
        if (clip) {
            EXPECT_GT(clip->Seconds(), 5.0f);
            EXPECT_LT(clip->Seconds(), 16.0f) << "half the file, about half the music";
        } else if (c.refusal) {
            EXPECT_EQ(decodeError.rfind(file.path + ": ", 0), 0u) << decodeError;
            EXPECT_NE(decodeError.find(c.refusal), std::string::npos) << decodeError;
        }
        EXPECT_EQ(AudioClip::Check(file.path, &checkError), c.refusal == nullptr) << checkError;
        if (c.refusal) {
            EXPECT_EQ(checkError, decodeError);
        }
    }
    // A sweep of damage over every game sound: a changed byte anywhere, in the headers or the sound,
    // never crashes the decoder; nearly every one is refused by name (a byte of a page's length that
    // makes it run past the end reads as a cut file, decoded as far as its whole pages go).
    int damaged = 0, refused = 0;
    for (const char* name : {"click", "collect", "ball_hit", "win_game", "music_loop"}) {
        const std::string sound =
            ReadBytes(std::string(BALLSTREAM_SOURCE_DIR "/content/sounds/") + name + ".ogg");
        for (size_t at = 0; at < sound.size(); at += 1 + sound.size() / 97) {
            std::string bytes = sound;
            bytes[at] = static_cast<char>(bytes[at] ^ (1 + at % 255));
            ScratchFile file("damaged.ogg", bytes);
            std::string error;
            auto clip = AudioClip::Load(file.path, &error);
            ++damaged;
            if (clip) {
                EXPECT_GT(clip->Frames(), 0u) << name << " byte " << at;
            } else {
                ++refused;
                EXPECT_EQ(error.rfind(file.path + ": ", 0), 0u) << name << " byte " << at << ": " << error;
            }
        }
    }
    EXPECT_GE(refused, damaged * 9 / 10) << refused << " of " << damaged << " refused";
}

// The header check that content checking uses agrees with decoding, message and all, on files good
// and bad; it reads the headers only.
TEST(AudioClipTest, CheckingTheHeadersAgreesWithDecoding) {
    auto le = [](std::string& out, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    // A RIFF/WAVE file with a fmt chunk (unless `format` is 0) and `dataBytes` of silence, the data
    // chunk's size field saying `declared` bytes (a truncated file when more).
    auto wav = [&](int format, int channels, int bits, uint32_t dataBytes, uint32_t declared) {
        std::string body = "WAVE";
        if (format) {
            body += "LIST";
            le(body, 3, 4);
            body += "abc";
            body.push_back('\0');  // an odd-sized chunk before, padded
            body += "fmt ";
            le(body, 16, 4);
            le(body, static_cast<uint32_t>(format), 2);
            le(body, static_cast<uint32_t>(channels), 2);
            le(body, 22050, 4);
            le(body, 22050u * static_cast<uint32_t>(channels * bits / 8), 4);
            le(body, static_cast<uint32_t>(channels * bits / 8), 2);
            le(body, static_cast<uint32_t>(bits), 2);
        }
        body += "data";
        le(body, declared, 4);
        body.append(dataBytes, '\0');
        std::string file = "RIFF";
        le(file, static_cast<uint32_t>(body.size()), 4);
        return file + body;
    };
    const struct {
        const char* name;
        std::string bytes;
        bool usable;
    } cases[] = {
        {"mono16", wav(1, 1, 16, 400, 400), true},
        {"stereoFloat", wav(3, 2, 32, 800, 800), true},
        {"truncated", wav(1, 1, 8, 100, 5000), true},
        {"noFmt", wav(0, 1, 16, 400, 400), false},
        {"threeChannels", wav(1, 3, 16, 600, 600), false},
        {"twelveBits", wav(1, 1, 12, 400, 400), false},
        {"notRiff", "RIFX....WAVEfmt ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = testing::TempDir() + "/" + c.name + ".wav";
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::string decodeError, checkError;
        const bool decoded = AudioClip::LoadWav(path, &decodeError) != nullptr;
        EXPECT_EQ(decoded, c.usable) << decodeError;
        EXPECT_EQ(AudioClip::CheckWav(path, &checkError), decoded);
        EXPECT_EQ(checkError, decodeError);
        std::remove(path.c_str());
    }
    std::string error;
    EXPECT_FALSE(AudioClip::CheckWav("/nonexistent.wav", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace
