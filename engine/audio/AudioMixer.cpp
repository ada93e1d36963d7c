/*
 * Decodes clips once per path, plays them as voices that step through a clip at a fractional
 * position, and sums them to stereo through a peak limiter. With streaming on, OnUpdate calls
 * Render to top up a ring that Pull empties on the device's thread; with it off, OnUpdate only
 * moves the voices forward through Advance. A finished voice is overwritten by the last one, so
 * age is read from the id, not the index.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr size_t kRingFrames = 1u << 15;  // about 0.7 s at 48 kHz: far more than is ever mixed ahead
}

AudioMixer::AudioMixer(std::string contentDir, int sampleRate)
    : _dir(std::move(contentDir)), _rate(sampleRate) {
    _ring.assign(kRingFrames * 2, 0.0f);
    _voices.reserve(64);
}

AudioMixer::~AudioMixer() = default;

void AudioMixer::SetSampleRate(int hz) {
    if (hz <= 0 || hz == _rate) return;
    // Voices started before the device was open keep their pitch: each step is in source frames per
    // output frame, so it scales with the output rate.
    const double scale = static_cast<double>(_rate) / hz;
    for (Voice& v : _voices) v.step *= scale;
    _rate = hz;
}

const AudioClip* AudioMixer::LoadClip(const AudioClipPath& path) {
    if (path.Empty()) return nullptr;
    auto it = _clips.find(path.path);
    if (it != _clips.end()) return it->second.get();
    if (_missing.count(path.path)) return nullptr;
    if (std::string escape = ContentPathEscape(path.path); !escape.empty()) {
        _missing[path.path] = true;
        Log::Error("Audio: the clip \"" + path.path + "\" is not played: " + escape);
        return nullptr;
    }
    std::string error;
    auto clip = AudioClip::Load(_dir + "/" + path.path, &error);
    if (!clip) {
        _missing[path.path] = true;
        Log::Error("Audio: " + error);
        return nullptr;
    }
    const AudioClip* raw = clip.get();
    _clips[path.path] = std::move(clip);
    return raw;
}

void AudioMixer::AddClip(const std::string& path, std::unique_ptr<AudioClip> clip) {
    _missing.erase(path);
    _clips[path] = std::move(clip);
}

uint32_t AudioMixer::StartVoice(const AudioClip* clip, const std::string& path, float volume, float pitch,
                                bool loop, AudioSource* source) {
    if (IsHeld() && !loop) return 0;
    if (!_streaming) {
        if (_played.capacity() < kPlayedKept) _played.reserve(kPlayedKept);
        // Full: the older half goes, in place.
        if (_played.size() == kPlayedKept) _played.erase(_played.begin(), _played.begin() + kPlayedKept / 2);
        PlayRecord& record = _played.emplace_back();
        auto known = _playedPaths.find(path);
        // The set's strings stay at their address when it rehashes, so the string_view in a record
        // stays valid as more paths arrive.
        if (known == _playedPaths.end()) known = _playedPaths.insert(path).first;
        record.clip = *known;
        record.volume = volume;
        record.pitch = pitch;
        record.loop = loop;
        record.time = _engine ? _engine->time().UnscaledElapsed() : 0.0;
        if (source) record.source = source->Id();
    }
    // Checked after the recording, so a run without streaming lists a play even when its clip
    // failed to load. Past this point the clip has at least one frame, which the fmod by its
    // length in Render and Advance relies on.
    if (!clip || clip->Frames() == 0 || pitch <= 0.0f) return 0;
    float played = pitch;
    if (!loop) {
        int stacked = 0;
        size_t oldest = _voices.size();
        for (size_t i = 0; i < _voices.size(); ++i) {
            const Voice& other = _voices[i];
            if (other.clip != clip || other.loop) continue;
            ++stacked;
            // Ids count up, so the lowest one is the voice started first; an index of
            // _voices.size() means none found yet.
            if (oldest == _voices.size() || other.id < _voices[oldest].id) oldest = i;
        }
        if (stacked > 0 && stackPitchSpread > 0.0f) {
            // xorshift32: detunes stacked hits without drawing on the engine's seeded numbers.
            _spreadState ^= _spreadState << 13;
            _spreadState ^= _spreadState >> 17;
            _spreadState ^= _spreadState << 5;
            // The top 24 bits fit a float exactly and give u from 0 up to but not including 1;
            // with a spread of 0.04, u = 0.75 multiplies the pitch by 1.02.
            const float u = static_cast<float>(_spreadState >> 8) / static_cast<float>(1u << 24);
            played *= 1.0f + stackPitchSpread * (2.0f * u - 1.0f);
        }
        if (maxVoicesPerClip > 0 && stacked >= maxVoicesPerClip) {
            _voices[oldest] = _voices.back();
            _voices.pop_back();
        }
    }
    Voice v;
    v.id = ++_nextVoice;
    v.clip = clip;
    v.position = 0.0;
    // A 44100 Hz clip at pitch 2 on a 48000 Hz output moves 1.8375 source frames per output frame.
    v.step = static_cast<double>(clip->SampleRate()) / _rate * played;
    v.pitch = played;
    v.volume = volume;
    v.loop = loop;
    v.source = source;
    // Kept beside the Ref so that a voice started with no source (null here) can be told from one
    // whose source is gone (set here, while the Ref gives null).
    v.sourcePtr = source;
    _voices.push_back(v);
    return v.id;
}

void AudioMixer::StopVoice(uint32_t id) {
    _voices.erase(std::remove_if(_voices.begin(), _voices.end(), [id](const Voice& v) { return v.id == id; }),
                  _voices.end());
}

void AudioMixer::StopVoicesOf(const AudioSource* source) {
    _voices.erase(std::remove_if(_voices.begin(), _voices.end(),
                                 [source](const Voice& v) { return v.sourcePtr == source; }),
                  _voices.end());
}

bool AudioMixer::IsVoicePlaying(uint32_t id) const {
    return std::any_of(_voices.begin(), _voices.end(), [id](const Voice& v) { return v.id == id; });
}

int AudioMixer::VoicesOf(const AudioClip* clip) const {
    return static_cast<int>(
        std::count_if(_voices.begin(), _voices.end(), [clip](const Voice& v) { return v.clip == clip; }));
}

float AudioMixer::VoicePitch(uint32_t id) const {
    for (const Voice& v : _voices)
        if (v.id == id) return v.pitch;
    return 0.0f;
}

void AudioMixer::Render(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    if (IsHeld()) return;
    for (size_t i = 0; i < _voices.size();) {
        Voice& v = _voices[i];
        AudioSource* src = v.source.Get();
        if (v.sourcePtr && !src) {  // its source is gone
            // The index stays put, since the voice moved in from the end has not been mixed yet.
            _voices[i] = _voices.back();
            _voices.pop_back();
            continue;
        }
        // Mute only zeroes the gain; the position still advances, so unmuting picks the sound up
        // where it would have been.
        const float gain = (src && src->Mute()) ? 0.0f : v.volume;
        const size_t length = v.clip->Frames();
        bool finished = false;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= static_cast<double>(length)) {
                if (!v.loop) {
                    finished = true;
                    break;
                }
                // The fraction is kept so a loop's timing does not drift: in a clip of 100 frames,
                // position 100.5 becomes 0.5.
                v.position = std::fmod(v.position, static_cast<double>(length));
            }
            // Linear interpolation between neighbouring source frames (wrapping for loops).
            size_t a = static_cast<size_t>(v.position);
            // At the last frame a loop blends towards frame 0, while a one-shot blends with itself
            // and does not read past the end.
            size_t b = a + 1 < length ? a + 1 : (v.loop ? 0 : a);
            float t = static_cast<float>(v.position - static_cast<double>(a));
            out[f * 2] += gain * (v.clip->Sample(a, 0) + (v.clip->Sample(b, 0) - v.clip->Sample(a, 0)) * t);
            out[f * 2 + 1] +=
                gain * (v.clip->Sample(a, 1) + (v.clip->Sample(b, 1) - v.clip->Sample(a, 1)) * t);
            v.position += v.step;
        }
        // Also catches a one-shot whose end falls exactly on the buffer's end, so IsVoicePlaying
        // and VoicesOf drop it now, not one Render later.
        if (finished || (!v.loop && v.position >= static_cast<double>(length))) {
            _voices[i] = _voices.back();
            _voices.pop_back();
            continue;
        }
        ++i;
    }
    // Peak limiter: the gain falls at once to whatever keeps a frame under the ceiling and comes back
    // towards 1 over limiterRelease, so a burst of hits gets quieter instead of clipping.
    const float ceiling = std::clamp(limiterCeiling, 0.0f, 1.0f);
    // Share of the remaining distance to 1 regained per frame. At 0.08 s and 48000 Hz that
    // distance halves every 3840 frames, so a gain of 0.5 is back at 0.75 after 3840 quiet frames.
    const float release = limiterRelease > 0.0f
                              ? 1.0f - std::pow(0.5f, 1.0f / (limiterRelease * static_cast<float>(_rate)))
                              : 1.0f;
    for (int f = 0; f < frames; ++f) {
        const float l = out[f * 2] * masterVolume, r = out[f * 2 + 1] * masterVolume;
        const float peak = std::max(std::fabs(l), std::fabs(r));
        float gain = _limiterGain + (1.0f - _limiterGain) * release;
        // One gain serves both channels, which keeps the stereo balance. With a ceiling of 0.89 a
        // peak of 1.78 brings it down to 0.5; a peak of zero cannot enter the branch, so there is
        // no division by zero.
        if (peak * gain > ceiling) gain = ceiling / peak;
        _limiterGain = gain;
        out[f * 2] = std::clamp(l * gain, -ceiling, ceiling);
        out[f * 2 + 1] = std::clamp(r * gain, -ceiling, ceiling);
    }
}

void AudioMixer::Advance(double frames) {
    if (IsHeld()) return;
    for (size_t i = 0; i < _voices.size();) {
        Voice& v = _voices[i];
        const double length = static_cast<double>(v.clip->Frames());
        v.position += v.step * frames;
        const bool ended = !v.loop && v.position >= length;
        if ((v.sourcePtr && !v.source.Get()) || ended) {
            _voices[i] = _voices.back();
            _voices.pop_back();
            continue;
        }
        if (v.position >= length) v.position = std::fmod(v.position, length);
        ++i;
    }
}

void AudioMixer::SetHeld(bool held) {
    _held.store(held, std::memory_order_release);
}

void AudioMixer::SetStreaming(bool on) {
    _streaming = on;
}

void AudioMixer::OnUpdate() {
    if (!_streaming) {
        // The null output still plays time forward, so voices end when their clips would.
        if (!_engine || _voices.empty()) return;
        const double frames = static_cast<double>(_engine->time().UnscaledDeltaTime()) * _rate;
        if (frames > 0.0) Advance(frames);
        return;
    }
    // Held, the device plays nothing and the ring keeps what it holds: silence mixed after it now
    // would be heard as a gap on release.
    if (IsHeld()) return;
    const uint64_t written = _writeFrames.load(std::memory_order_relaxed);
    // Pairs with the release store in Pull: a slot counted as free here has already been copied
    // out by the audio thread.
    const uint64_t read = _readFrames.load(std::memory_order_acquire);
    const uint64_t buffered = written - read;
    // With 0.08 s at 48000 Hz about 3840 frames are kept ready, so 3000 still buffered means about
    // 840 are mixed now. The cap holds the target under the ring's size, so unread frames are not
    // overwritten.
    const uint64_t target = std::min<uint64_t>(static_cast<uint64_t>(_ahead * _rate), kRingFrames - 1);
    if (buffered >= target) return;
    const int frames = static_cast<int>(target - buffered);
    _scratch.resize(static_cast<size_t>(frames) * 2);
    Render(_scratch.data(), frames);
    for (int f = 0; f < frames; ++f) {
        size_t slot = static_cast<size_t>((written + static_cast<uint64_t>(f)) % kRingFrames);
        _ring[slot * 2] = _scratch[static_cast<size_t>(f) * 2];
        _ring[slot * 2 + 1] = _scratch[static_cast<size_t>(f) * 2 + 1];
    }
    // Stored after the samples are in the ring; moved earlier, Pull could read slots not yet
    // written.
    _writeFrames.store(written + static_cast<uint64_t>(frames), std::memory_order_release);
}

void AudioMixer::Pull(float* out, int frames) {
    if (_held.load(std::memory_order_acquire)) {
        std::fill(out, out + frames * 2, 0.0f);
        return;
    }
    const uint64_t read = _readFrames.load(std::memory_order_relaxed);
    const uint64_t written = _writeFrames.load(std::memory_order_acquire);
    const uint64_t available = written - read;
    const int n = static_cast<int>(std::min<uint64_t>(available, static_cast<uint64_t>(frames)));
    for (int f = 0; f < n; ++f) {
        size_t slot = static_cast<size_t>((read + static_cast<uint64_t>(f)) % kRingFrames);
        out[f * 2] = _ring[slot * 2];
        out[f * 2 + 1] = _ring[slot * 2 + 1];
    }
    std::fill(out + n * 2, out + frames * 2, 0.0f);
    // Stored only after the copy, since this hands the slots back to OnUpdate for reuse.
    _readFrames.store(read + static_cast<uint64_t>(n), std::memory_order_release);
}

}  // namespace engine
