#include "engine/fx/RegisterFxTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"
#include "engine/fx/Feedback.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/fx/NumberPopup.h"
#include "engine/fx/OutlineHighlight.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void RegisterFxTypes(TypeRegistry& r) {
    r.RegisterEnum<FeedbackType>("FeedbackType", {{"CameraShake", FeedbackType::CameraShake},
                                                  {"PunchScale", FeedbackType::PunchScale},
                                                  {"PunchPosition", FeedbackType::PunchPosition},
                                                  {"Sound", FeedbackType::Sound},
                                                  {"ParticleBurst", FeedbackType::ParticleBurst},
                                                  {"HapticPulse", FeedbackType::HapticPulse}});
    r.RegisterRecord<Feedback>("Feedback")
        .Field("type", &Feedback::type)
        .Field("active", &Feedback::active)
        .Field("delay", &Feedback::delay)
        .Field("duration", &Feedback::duration)
        .Field("unscaledTime", &Feedback::unscaledTime)
        .Field("target", &Feedback::target)
        .Field("amount", &Feedback::amount)
        .Field("vibrato", &Feedback::vibrato)
        .Field("elasticity", &Feedback::elasticity)
        .Field("clip", &Feedback::clip)
        .Field("source", &Feedback::source)
        .Field("volume", &Feedback::volume)
        .Field("pitchMin", &Feedback::pitchMin)
        .Field("pitchMax", &Feedback::pitchMax)
        .Field("particles", &Feedback::particles)
        .Field("burstCount", &Feedback::burstCount)
        .Field("intensity", &Feedback::intensity);
    r.RegisterComponent<FeedbackPlayer>("FeedbackPlayer")
        .Field("feedbacks", &FeedbackPlayer::feedbacks)
        .Field("playOnEnable", &FeedbackPlayer::playOnEnable)
        .Method("Play", &FeedbackPlayer::Play)
        .Method("Pause", &FeedbackPlayer::Pause)
        .Method("Stop", &FeedbackPlayer::Stop);
    r.RegisterComponent<NumberPopup>("NumberPopup")
        .Field("riseDistance", &NumberPopup::riseDistance)
        .Field("duration", &NumberPopup::duration)
        .Field("fadeDelay", &NumberPopup::fadeDelay)
        .Field("riseEase", &NumberPopup::riseEase)
        .Field("offset", &NumberPopup::offset)
        .Field("unscaledTime", &NumberPopup::unscaledTime)
        .Field("color", &NumberPopup::color)
        .Field("fontSize", &NumberPopup::fontSize);
    r.RegisterComponent<OutlineHighlight>("OutlineHighlight")
        .Field("outlineColor", &OutlineHighlight::outlineColor)
        .Field("outlineWidth", &OutlineHighlight::outlineWidth)
        .Method("Show", &OutlineHighlight::Show)
        .Method("Hide", &OutlineHighlight::Hide);
}

}  // namespace engine
