#pragma once
// The sound mixer of one engine: clips by content path, voices started by audio sources, mixing with
// pitch by resampling, and an output side that a sound device pulls from.
//
// Everything but Pull runs on the main thread. Once streaming is on, OnUpdate mixes a little ahead
// (StreamAheadSeconds) into a single-producer single-consumer ring that the device's audio thread
// drains through Pull; nothing is shared with that thread but the ring. Headless runs leave streaming
// off: then the mixer is the null output, and Played() records what was asked to play (the latest
// plays only, so a long run's record stays small, and recording a play allocates nothing).
//
// A big stream starts the same short sound many times a second. Each clip keeps at most
// maxVoicesPerClip one-shots at once (a new one takes the place of the oldest), a one-shot that joins
// others of its clip is detuned a little so the stack does not sum in phase, and the mix passes a peak
// limiter that keeps every sample at or below limiterCeiling.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/content/ContentPath.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class AudioClip;
class AudioSource;

class AudioMixer final : public EngineSystem {
public:
    /// `contentDir` is where clip paths are looked up; `sampleRate` the output rate in Hz.
    explicit AudioMixer(std::string contentDir, int sampleRate = 48000);
    ~AudioMixer() override;

    /// One-shots of one clip that may sound at once; the oldest gives way to a new one. 0: no limit.
    int maxVoicesPerClip = 6;
    /// Half-width of the pitch spread (a fraction, 0.04 is 4 %) given to a one-shot that starts while
    /// others of its clip still sound.
    float stackPitchSpread = 0.04f;
    /// Gain of the whole mix before the limiter.
    float masterVolume = 1.0f;
    /// The highest absolute sample the mix may reach (below full scale: 0.89 is about -1 dB).
    float limiterCeiling = 0.89f;
    /// Seconds for the limiter's gain to come back halfway to 1 after a peak.
    float limiterRelease = 0.08f;

    int SampleRate() const { return _rate; }
    /// Changes the output rate (the device may give another than asked); voices already playing keep
    /// their pitch. Main thread, before streaming.
    void SetSampleRate(int hz);

    /// The clip at a content path, decoded on first use; nullptr (logged once) when it cannot be read.
    const AudioClip* LoadClip(const AudioClipPath& path);
    /// Registers a clip made in code under a path (tests, generated sounds).
    void AddClip(const std::string& path, std::unique_ptr<AudioClip> clip);

    /// What one start of a sound looked like (the null output's record).
    struct PlayRecord {
        std::string_view clip;  // the path, kept by the mixer for its whole life
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        double time = 0.0;  // unscaled seconds of the engine
        ObjectId source;    // the audio source that played it
    };
    /// The plays recorded, oldest first: every one since the last clear, or at least the latest
    /// kPlayedKept / 2 of them.
    const std::vector<PlayRecord>& Played() const { return _played; }
    static constexpr size_t kPlayedKept = 4096;
    void ClearPlayed() { _played.clear(); }

    /// Starts a voice. Volume and pitch are fixed for the voice (a stacked one-shot's pitch is spread
    /// a little; Played() keeps the pitch asked for); mute is read from the source while it plays.
    /// Returns a voice id (0 when the clip is missing).
    uint32_t StartVoice(const AudioClip* clip, const std::string& path, float volume, float pitch, bool loop,
                        AudioSource* source);
    void StopVoice(uint32_t id);
    /// Stops every voice of a source.
    void StopVoicesOf(const AudioSource* source);
    bool IsVoicePlaying(uint32_t id) const;
    /// Voices of `clip` sounding now.
    int VoicesOf(const AudioClip* clip) const;
    /// The pitch a voice plays at (0 when it is not playing).
    float VoicePitch(uint32_t id) const;
    /// The limiter's gain now (1 when no peak is being held down).
    float LimiterGain() const { return _limiterGain; }
    size_t VoiceCount() const { return _voices.size(); }

    /// Mixes `frames` interleaved stereo frames into `out` (overwriting it) and advances the voices.
    void Render(float* out, int frames);
    /// Advances the voices by `frames` output frames (fractions allowed) as Render would, mixing
    /// nothing: the null output's way of playing time forward. It needs no buffer, so a stall of any
    /// length (a suspended machine, a recorded step of hours) costs neither memory nor mixing time.
    void Advance(double frames);

    /// Holds every voice where it is until released (a full-screen ad over the game): silence comes out
    /// at once and nothing advances, so each voice goes on from the same sample afterwards. What was
    /// already mixed ahead for the device waits in the ring and is the first thing heard on release. While
    /// held a new one-shot is refused (not started, not in Played()): it would sound late, after its
    /// moment; a new loop waits and begins on release. Independent of the game's time scale: a paused
    /// game keeps its sound.
    void SetHeld(bool held);
    bool IsHeld() const { return _held.load(std::memory_order_relaxed); }

    /// Turns device streaming on or off (main thread).
    void SetStreaming(bool on);
    bool IsStreaming() const { return _streaming; }
    float StreamAheadSeconds() const { return _ahead; }
    void SetStreamAheadSeconds(float s) { _ahead = s; }
    /// Audio thread: copies up to `frames` stereo frames out of the ring, silence for the rest.
    void Pull(float* out, int frames);

    void OnUpdate() override;

private:
    struct Voice {
        uint32_t id;
        const AudioClip* clip;
        double position;  // in source frames
        double step;      // source frames per output frame
        float pitch;
        float volume;
        bool loop;
        Ref<AudioSource> source;
        AudioSource* sourcePtr;
    };

    std::string _dir;
    int _rate;
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> _clips;
    std::unordered_map<std::string, bool> _missing;
    std::vector<Voice> _voices;
    std::vector<PlayRecord> _played;
    std::unordered_set<std::string> _playedPaths;  // the paths the records point into
    uint32_t _nextVoice = 0;
    uint32_t _spreadState = 0x9e3779b9u;  // the mixer's own numbers: sound never moves the game's seed
    float _limiterGain = 1.0f;
    std::atomic<bool> _held{false};  // read by the audio thread too

    bool _streaming = false;
    float _ahead = 0.08f;
    std::vector<float> _ring;  // stereo frames, power-of-two length in floats
    std::vector<float> _scratch;
    std::atomic<uint64_t> _writeFrames{0};
    std::atomic<uint64_t> _readFrames{0};
};

}  // namespace engine
