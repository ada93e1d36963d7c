#pragma once
// Plays sound through SDL audio: the device pulls interleaved stereo float frames from a source
// (the mixer) on SDL's audio thread. SDL_AUDIODRIVER=dummy gives a working silent device headless.
#include <functional>
#include <string>

namespace engine {

class SdlAudioOutput {
public:
    /// Fills `out` with `frames` interleaved stereo frames (2 floats each), on the audio thread.
    using Source = std::function<void(float* out, int frames)>;

    SdlAudioOutput() = default;
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    /// Opens the default device at `sampleRate` Hz and starts pulling from `source`. False (and
    /// `error` set) when no device opens; the game then runs silent.
    bool Open(Source source, int sampleRate = 48000, std::string* error = nullptr);
    void Close();
    bool IsOpen() const { return _device != 0; }
    /// The rate the device actually runs at.
    int SampleRate() const { return _rate; }
    /// Frames pulled from the source so far (tests check the device really runs).
    long long FramesPulled() const;

    /// Holds the audio thread off while the caller changes what the source reads.
    void Lock();
    void Unlock();

    /// What SDL calls on its audio thread: clears `bytes` of `stream` and lets the source fill it.
    /// Public so the fill can be driven without waiting on a device.
    static void Callback(void* self, unsigned char* stream, int bytes);

private:
    Source _source;
    unsigned _device = 0;
    int _rate = 0;
    long long _frames = 0;
    bool _ownsAudio = false;
};

}  // namespace engine
