/*
 * Runs the feedback, number popup and outline components in a real engine, stepped in frames of a
 * sixtieth of a second. The feedback tests fill a player's list, call Play and read the outcome
 * where it lands: the platform's haptic pulses, the mixer's played sounds, the particle count, the
 * transform and the log. The popup tests spawn from an inactive template and follow position and
 * alpha through rise, fade and reuse. Frames add up within a test, so an added or removed step
 * shifts the checks after it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/fx/NumberPopup.h"
#include "engine/fx/OutlineHighlight.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/RegisterEngineTypes.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/WorldText.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct FxFixture : ::testing::Test {
    Engine engine;
    TweenEngine& tweens = engine.AddSystem<TweenEngine>();
    AudioMixer& mixer = engine.AddSystem<AudioMixer>(std::string(BALLSTREAM_SOURCE_DIR) + "/content");
    GameObject* object = engine.CreateObject("Gate");
    FeedbackPlayer* player = object->AddComponent<FeedbackPlayer>();

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
};

TEST_F(FxFixture, PlaysEachEffectAfterItsDelay) {
    GameObject* label = engine.CreateObject("Label");
    auto* source = object->AddComponent<AudioSource>();
    // Registers 4800 samples at 48000 a second, a 0.1 s clip, under the path that the sound
    // feedback names below.
    mixer.AddClip("sounds/pop.wav", AudioClip::FromSamples(std::vector<float>(4800, 0.1f), 1, 48000));
    auto* particles = engine.CreateObject("Sparks")->AddComponent<ParticleSystem>();
    // Otherwise the system's own particles could add to the burst, and the count would not be
    // exactly 0 and then 7.
    particles->playOnAwake = false;

    Feedback punch;
    punch.type = FeedbackType::PunchScale;
    punch.target = label;
    punch.amount = Vector3(0.2f);
    Feedback sound;
    sound.type = FeedbackType::Sound;
    sound.clip.path = "sounds/pop.wav";
    sound.pitchMin = 0.8f;
    sound.pitchMax = 1.2f;
    sound.delay = 0.1f;
    Feedback burst;
    burst.type = FeedbackType::ParticleBurst;
    burst.particles = particles;
    burst.burstCount = 7;
    burst.delay = 0.2f;
    Feedback haptic;
    haptic.type = FeedbackType::HapticPulse;
    haptic.intensity = 2.0f;
    haptic.duration = 0.05f;
    Feedback off = haptic;
    off.active = false;
    player->feedbacks = {punch, sound, burst, haptic, off};

    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    // An effect without a delay fires inside Play, before a frame is stepped; the requested
    // intensity of 2 arrives limited to 1. The inactive copy adds no second pulse.
    EXPECT_EQ(engine.platform().HapticPulses().size(), 1u);
    EXPECT_EQ(engine.platform().HapticPulses()[0].intensity, 1.0f);
    EXPECT_TRUE(mixer.Played().empty());
    Frames(3);
    EXPECT_NE(label->transform().LocalScale(), Vector3(1.0f));
    Frames(4);  // 0.117 s
    ASSERT_EQ(mixer.Played().size(), 1u);
    EXPECT_GE(mixer.Played()[0].pitch, 0.8f);
    EXPECT_LE(mixer.Played()[0].pitch, 1.2f);
    // The feedback names no source, so the one on the player's own object is used.
    EXPECT_EQ(mixer.Played()[0].source, source->Id());
    EXPECT_EQ(particles->ParticleCount(), 0u);
    Frames(6);  // 0.217 s
    EXPECT_EQ(particles->ParticleCount(), 7u);
    // Fifteen frames, 0.25 s: the punch has come back to exactly the scale it started from, and
    // nothing is left pending.
    Frames(2);
    EXPECT_EQ(label->transform().LocalScale(), Vector3(1.0f));
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(FxFixture, PauseHoldsDelaysAndMotionsStopRestoresAndReplayDoesNotPileUp) {
    Feedback punch;
    punch.type = FeedbackType::PunchPosition;  // on the player's own object
    punch.amount = Vector3(0, 1, 0);
    punch.duration = 0.5f;
    Feedback late;
    late.type = FeedbackType::HapticPulse;
    late.delay = 0.3f;
    player->feedbacks = {punch, late};
    player->Play();
    Frames(5);
    player->Pause();
    const Vector3 held = object->transform().LocalPosition();
    EXPECT_NE(held, Vector3(0.0f));
    // A full second, longer than the 0.3 s delay and the 0.5 s punch, so either would show if it
    // ran on during the pause.
    Frames(60);
    EXPECT_EQ(object->transform().LocalPosition(), held);
    EXPECT_TRUE(engine.platform().HapticPulses().empty());
    // Play on a paused player continues from where it stood: 5 frames before and 15 after pass the
    // 0.3 s delay, while a restart would have reached only 0.25 s.
    player->Play();  // resumes
    EXPECT_FALSE(player->IsPaused());
    Frames(15);  // 0.33 s of play in all
    EXPECT_EQ(engine.platform().HapticPulses().size(), 1u);

    player->Play();  // a new play finishes the running punch first
    player->Play();
    EXPECT_EQ(tweens.ActiveCount(), 1u);
    Frames(3);
    player->Stop();
    EXPECT_EQ(object->transform().LocalPosition(), Vector3(0.0f));
    EXPECT_FALSE(player->IsPlaying());
    // With the 3 frames before Stop this is 0.55 s since the last Play, well past the 0.3 s delay,
    // so a pulse still pending would have fired.
    Frames(30);
    EXPECT_EQ(engine.platform().HapticPulses().size(), 1u);  // the pending pulse was dropped
}

TEST_F(FxFixture, UnscaledEffectsRunWhilePausedAndMissingPiecesAreReported) {
    LogCapture log;
    Feedback shake;
    shake.type = FeedbackType::CameraShake;  // no target and no main camera
    Feedback sound;
    sound.type = FeedbackType::Sound;  // no source anywhere
    Feedback punch;
    punch.type = FeedbackType::PunchScale;
    punch.unscaledTime = true;
    punch.delay = 0.1f;
    player->feedbacks = {shake, sound, punch};
    // Scaled time stands still from here; the 8 frames below are 0.133 s of unscaled time, which
    // carries the punch past its 0.1 s delay.
    engine.time().SetTimeScale(0.0f);
    player->Play();
    EXPECT_TRUE(log.Contains("camera shake has no target"));
    EXPECT_TRUE(log.Contains("no audio source"));
    Frames(8);
    EXPECT_NE(object->transform().LocalScale(), Vector3(1.0f));
}

TEST_F(FxFixture, NumberPopupRisesFadesAndIsReused) {
    GameObject* templ = engine.CreateObject("Damage Number");
    auto* style = templ->AddComponent<WorldText>();
    style->fontSize = 64.0f;
    style->color = Color::Yellow();
    auto* popupTemplate = templ->AddComponent<NumberPopup>();
    templ->SetActive(false);

    NumberPopup* p = popupTemplate->Spawn(Vector3(1, 2, 0), "+4");
    ASSERT_NE(p, nullptr);
    auto* text = p->GetComponent<WorldText>();
    EXPECT_EQ(text->text, "+4");
    EXPECT_EQ(text->fontSize, 64.0f);
    EXPECT_EQ(p->transform().Position(), Vector3(1, 2, -0.1f));
    Frames(12);  // 0.2 s: rising, not yet fading
    EXPECT_GT(p->transform().Position().y, 2.0f);
    EXPECT_EQ(text->color.a, 1.0f);
    Frames(24);  // 0.6 s: fading
    EXPECT_LT(text->color.a, 1.0f);
    EXPECT_GT(text->color.a, 0.0f);
    Frames(12);  // 0.8 s: gone
    // By its end the popup has risen one unit, from y 2 to 3; it is then switched off and kept,
    // not destroyed.
    EXPECT_NEAR(p->transform().Position().y, 3.0f, 1e-4f);
    EXPECT_FALSE(p->IsShowing());
    EXPECT_FALSE(p->gameObject().ActiveSelf());

    // Counted while the finished copy still exists, so an equal count after the next spawn means
    // that copy was reused.
    const size_t objects = engine.ObjectCount();
    NumberPopup* again = popupTemplate->Spawn(Vector3(0.0f), "+2.5");
    EXPECT_EQ(again, p);
    EXPECT_EQ(engine.ObjectCount(), objects);
    EXPECT_EQ(text->color.a, 1.0f);
    EXPECT_EQ(text->text, "+2.5");

    // Copies whose template is gone destroy themselves when done.
    engine.Destroy(templ);
    Frames(60);
    // The two objects gone are the template and its one copy; the 60 frames outlast the popup's
    // 0.8 s.
    EXPECT_EQ(engine.ObjectCount(), objects - 2);
}

// A busy goal pays many times a second: its amounts go to one counter that stays put while they keep
// coming, and only rises and fades once they stop; another owner gets its own.
TEST_F(FxFixture, ACounterSumsItsOwnersAmountsAndRisesOnceTheyStop) {
    GameObject* templ = engine.CreateObject("Damage Number");
    templ->AddComponent<WorldText>();
    auto* popupTemplate = templ->AddComponent<NumberPopup>();  // 0.8 s, fading after 0.3 s
    templ->SetActive(false);
    GameObject* goalA = engine.CreateObject("Goal A");
    GameObject* goalB = engine.CreateObject("Goal B");

    NumberPopup* a = popupTemplate->SpawnCounter(*goalA, Vector3(0, 0, 0), 2.0f);
    ASSERT_NE(a, nullptr);
    auto* text = a->GetComponent<WorldText>();
    NumberPopup* b = popupTemplate->SpawnCounter(*goalB, Vector3(3, 0, 0), 1.5f);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    NumberPopup* plain = popupTemplate->Spawn(Vector3(0, 0, 0), "+9");
    EXPECT_NE(plain, a) << "a plain pop-up is no counter";
    // Eight rounds take 80 frames, 1.33 s, longer than a popup's 0.8 s, so a lives on only because
    // each amount starts its wait again. The total is 2 at first plus 8 times 2, which is 18.
    for (int i = 0; i < 8; ++i) {
        Frames(10);  // a sixth of a second: less than the fade delay
        EXPECT_EQ(a->transform().Position(), Vector3(0, 0, -0.1f)) << "held where it began, " << i;
        EXPECT_EQ(text->color.a, 1.0f);
        // The other position given here is ignored while the counter is showing: the next round
        // still finds it at its start.
        EXPECT_EQ(popupTemplate->SpawnCounter(*goalA, Vector3(0.5f, 1, 0), 2.0f), a);
    }
    EXPECT_EQ(text->text, "+18");
    EXPECT_FLOAT_EQ(a->CounterTotal(), 18.0f);
    EXPECT_FALSE(b->IsShowing()) << "the other goal's counter ran its own course";

    Frames(30);  // 0.5 s after the last amount: rising and fading
    EXPECT_GT(a->transform().Position().y, 0.0f);
    EXPECT_LT(text->color.a, 1.0f);
    Frames(20);
    EXPECT_FALSE(a->IsShowing());
    NumberPopup* next = popupTemplate->SpawnCounter(*goalA, Vector3(0, 0, 0), 2.0f);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetComponent<WorldText>()->text, "+2") << "a finished counter starts afresh";
}

TEST_F(FxFixture, OutlineFollowsEnabledAndActiveAndTypesAreRegistered) {
    auto* outline = object->AddComponent<OutlineHighlight>();
    // The render world lists the outline exactly while it is shown, so drawing needs no scene search.
    const std::vector<const IOutline*>& outlines = engine.GetOrAddSystem<RenderWorld>().Outlines();
    // Counts the entries, so an outline listed twice fails too.
    auto listed = [&] { return std::count(outlines.begin(), outlines.end(), outline); };
    EXPECT_TRUE(outline->IsShown());
    EXPECT_EQ(listed(), 1);
    outline->Hide();
    EXPECT_FALSE(outline->IsShown());
    EXPECT_EQ(listed(), 0);
    outline->Show();
    EXPECT_EQ(listed(), 1);
    // Here the object goes inactive and the outline itself is not hidden, so waking the object
    // must list it again without a call to Show.
    object->SetActive(false);
    EXPECT_FALSE(outline->IsShown());
    EXPECT_EQ(listed(), 0);
    object->SetActive(true);
    EXPECT_EQ(listed(), 1);
    // Destroying a shown outline must take it off the list at once, or the render world would keep
    // a pointer to a dead object.
    engine.DestroyImmediate(outline);
    EXPECT_TRUE(outlines.empty());

    RegisterEngineTypes();
    const TypeRegistry& r = TypeRegistry::Shared();
    for (const char* name : {"FeedbackPlayer", "Feedback", "NumberPopup", "OutlineHighlight"})
        EXPECT_NE(r.Find(name), nullptr) << name;
    const void* self = nullptr;
    EXPECT_NE(r.Find("Feedback")->FindField("pitchMax", self), nullptr);
    long long v = 0;
    EXPECT_TRUE(r.FindEnum(typeid(Ease))->TryParse("OutBack", v));
    EXPECT_EQ(static_cast<Ease>(v), Ease::OutBack);
}

}  // namespace
