#pragma once
// Decoded sound: floating-point samples at the clip's own rate, one or two channels. Read from Ogg
// Vorbis files (what the content ships: a tenth of the bytes) or WAV files (8-, 16-, 24- or 32-bit PCM,
// or 32-bit float); mono or stereo either way.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    /// Decodes an Ogg Vorbis or a WAV file, told apart by their first bytes, not by the file's name;
    /// nullptr with `error` set when it is missing or neither kind the engine reads.
    static std::unique_ptr<AudioClip> Load(const std::string& filePath, std::string* error);
    /// Reads only the file's headers: true when Load would decode it, else false with the same `error`.
    static bool Check(const std::string& filePath, std::string* error);
    /// Decodes a WAV file; nullptr with `error` set when it is missing or not a WAV the engine reads.
    static std::unique_ptr<AudioClip> LoadWav(const std::string& filePath, std::string* error);
    /// Reads only a WAV file's chunk headers and format: true when LoadWav would decode it, else false
    /// with the same `error`. Checking content this way leaves the decoding to the first play.
    static bool CheckWav(const std::string& filePath, std::string* error);
    /// A clip from samples already in memory (interleaved when stereo).
    static std::unique_ptr<AudioClip> FromSamples(std::vector<float> samples, int channels, int sampleRate,
                                                  std::string name = {});

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    int SampleRate() const { return _rate; }
    /// Frames (one sample per channel each).
    size_t Frames() const { return _channels ? _samples.size() / static_cast<size_t>(_channels) : 0; }
    float Seconds() const { return _rate ? static_cast<float>(Frames()) / static_cast<float>(_rate) : 0.0f; }
    /// Sample of `channel` (0 or 1; a mono clip gives its one channel for both) at `frame`.
    float Sample(size_t frame, int channel) const {
        return _samples[frame * static_cast<size_t>(_channels) +
                        static_cast<size_t>(_channels > 1 ? channel : 0)];
    }

private:
    std::string _name;
    int _channels = 1;
    int _rate = 44100;
    std::vector<float> _samples;
};

}  // namespace engine
