/*
 * Open() runs OpenDevice() on the calling thread, while BeginOpen() runs it on a helper thread
 * whose result FinishOpen() collects after joining it. Once the device is unpaused, SDL's audio
 * thread calls Callback(), which pulls frames from _source and counts them in _frames. Close()
 * joins the helper before it touches the device, so the two never change the members at the same
 * time.
 */
#include "engine/backends/sdl/SdlAudioOutput.h"

#include <SDL2/SDL.h>

#include <cstring>

namespace engine {

SdlAudioOutput::~SdlAudioOutput() {
    Close();
}

bool SdlAudioOutput::Open(Source source, int sampleRate, std::string* error) {
    Close();
    return OpenDevice(std::move(source), sampleRate, error);
}

void SdlAudioOutput::BeginOpen(Source source, int sampleRate) {
    Close();
    _pending = true;
    // Close() has just joined any earlier helper, so no other thread looks at the flag and the
    // reset needs no ordering.
    _opened.store(false, std::memory_order_relaxed);
    _openError.clear();
    _pendingSource = std::move(source);
    _pendingRate = sampleRate;
    _opener = SDL_CreateThread(&SdlAudioOutput::OpenerMain, "audio open", this);
    if (!_opener) OpenerMain(this);  // no thread to be had: open here, as Open() would
}

int SdlAudioOutput::OpenerMain(void* self) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    out->_openResult = out->OpenDevice(std::move(out->_pendingSource), out->_pendingRate, &out->_openError);
    // A moved-from std::function may still hold something, so it is emptied explicitly.
    out->_pendingSource = nullptr;
    // Pairs with the acquire load in IsOpening(): a caller that sees true also sees the result and
    // error written before it.
    out->_opened.store(true, std::memory_order_release);
    return 0;
}

void SdlAudioOutput::JoinOpener() {
    if (_opener) SDL_WaitThread(_opener, nullptr);
    _opener = nullptr;
}

bool SdlAudioOutput::IsOpening() const {
    return _pending && !_opened.load(std::memory_order_acquire);
}

bool SdlAudioOutput::FinishOpen(std::string* error) {
    if (!_pending) return IsOpen();
    JoinOpener();
    _pending = false;
    if (!_openResult && error) *error = _openError;
    return _openResult;
}

bool SdlAudioOutput::OpenDevice(Source source, int sampleRate, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("audio: SDL audio did not start: ") + SDL_GetError();
        return false;
    }
    _ownsAudio = true;
    _source = std::move(source);
    SDL_AudioSpec want{}, have{};
    want.freq = sampleRate > 0 ? sampleRate : 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = this;
    // Only the rate may differ from the request; SDL converts format and channels itself, so
    // Callback() can count on stereo floats.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (_device == 0) {
        if (error) *error = std::string("audio: no output device: ") + SDL_GetError();
        // _ownsAudio is already set, so this gives back the audio subsystem started above.
        CloseDevice();
        return false;
    }
    _rate = have.freq;
    // SDL opens a device paused; no frame is pulled before this call.
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void SdlAudioOutput::Close() {
    JoinOpener();
    _pending = false;
    CloseDevice();
}

void SdlAudioOutput::CloseDevice() {
    // SDL ends the device's callback before this returns. The zeroed handle makes a second close
    // do nothing.
    if (_device) SDL_CloseAudioDevice(_device);
    _device = 0;
    if (_ownsAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _ownsAudio = false;
}

long long SdlAudioOutput::FramesPulled() const {
    // With no device there is no lock to take; the count survives Close() and is not reset by a
    // new opening.
    if (!_device) return _frames;
    SDL_LockAudioDevice(_device);
    long long f = _frames;
    SDL_UnlockAudioDevice(_device);
    return f;
}

void SdlAudioOutput::Lock() {
    if (_device) SDL_LockAudioDevice(_device);
}
void SdlAudioOutput::Unlock() {
    if (_device) SDL_UnlockAudioDevice(_device);
}

void SdlAudioOutput::Callback(void* self, unsigned char* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    // A stereo float frame takes 8 bytes, so 8192 bytes are 1024 frames.
    int frames = bytes / static_cast<int>(2 * sizeof(float));
    // Silence goes in first, for an empty source or one that fills only part of the buffer.
    std::memset(stream, 0, static_cast<size_t>(bytes));
    if (out->_source) out->_source(reinterpret_cast<float*>(stream), frames);
    out->_frames += frames;
}

}  // namespace engine
