#pragma once
// Plays sound through SDL audio: the device pulls interleaved stereo float frames from a source
// (the mixer) on SDL's audio thread. SDL_AUDIODRIVER=dummy gives a working silent device headless.
#include <atomic>
#include <functional>
#include <string>

struct SDL_Thread;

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
    /// Open() on a helper thread, so that a slow or missing device (ALSA can take 100 ms to give up)
    /// does not hold up the caller. No other thread may start or stop SDL subsystems meanwhile.
    void BeginOpen(Source source, int sampleRate = 48000);
    /// True while a BeginOpen() is still under way.
    bool IsOpening() const;
    /// Waits for a BeginOpen() to end and returns what Open() would have (`error` set when false);
    /// without one under way, whether a device is open.
    bool FinishOpen(std::string* error = nullptr);
    /// Closes the device, after waiting for an opening under way.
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
    // Open and Close without the helper thread: what that thread itself runs.
    bool OpenDevice(Source source, int sampleRate, std::string* error);
    void CloseDevice();
    static int OpenerMain(void* self);
    void JoinOpener();

    Source _source;
    unsigned _device = 0;
    int _rate = 0;
    long long _frames = 0;
    bool _ownsAudio = false;
    // A background opening, on an SDL thread (SDL frees the per-thread state it keeps only for its
    // own threads). The thread writes the members above and the result, and sets _opened last; the
    // caller reads them only after joining it.
    SDL_Thread* _opener = nullptr;
    bool _pending = false;  // a BeginOpen() whose result FinishOpen() has not given yet
    std::atomic<bool> _opened{false};
    Source _pendingSource;
    int _pendingRate = 0;
    bool _openResult = false;
    std::string _openError;
};

}  // namespace engine
