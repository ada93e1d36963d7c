#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

namespace {

// Builds the little-endian value byte by byte, so neither the alignment of `p` nor the machine's
// byte order matters. The top byte is cast first because shifting a promoted int by 24 would
// overflow from 128 up.
uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Returns false in every case, so a check can report and return in one statement; a null `error`
// drops the message.
bool Fail(std::string* error, const std::string& path, const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
}

struct WavFormat {
    int format = 0, channels = 0, rate = 0, bits = 0;
    bool hasData = false;

    // Reads a "fmt " chunk body of `size` bytes.
    void ReadFmt(const unsigned char* chunk, size_t size) {
        // These fields end at byte 15, so both callers pass over a fmt chunk shorter than 16
        // bytes.
        format = U16(chunk);
        channels = U16(chunk + 2);
        rate = static_cast<int>(U32(chunk + 4));
        bits = U16(chunk + 14);
        if (format == 0xFFFE && size >= 26) format = U16(chunk + 24);  // extensible: the sub-format
    }
    bool IsFloat() const { return format == 3 && bits == 32; }
    // True when the samples are of a kind LoadWav decodes; else false with the reason in `error`.
    bool Usable(const std::string& path, std::string* error) const {
        // A format of 0 is the starting value, left when no long enough fmt chunk was found.
        if (!format || !hasData) return Fail(error, path, "missing fmt or data chunk");
        if (channels < 1 || channels > 2)
            return Fail(error, path,
                        "only mono and stereo are supported, got " + std::to_string(channels) + " channels");
        // The accepted depths also guarantee LoadWav a sample size of 1 to 4 bytes, so its
        // division by that size is never by zero.
        bool isPcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
        if ((!IsFloat() && !isPcm) || rate <= 0)
            return Fail(error, path,
                        "unsupported sample format (format " + std::to_string(format) + ", " +
                            std::to_string(bits) + " bits)");
        return true;
    }
};

// The size is tested first, so the comparisons don't read past a short or empty buffer.
bool IsWavHeader(const unsigned char* p, size_t size) {
    return size >= 12 && std::memcmp(p, "RIFF", 4) == 0 && std::memcmp(p + 8, "WAVE", 4) == 0;
}

bool IsOggHeader(const unsigned char* p, size_t size) {
    return size >= 4 && std::memcmp(p, "OggS", 4) == 0;
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& data, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(error, path, "cannot open the file");
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The first bytes of a file (fewer when it is shorter); false when it cannot be opened.
bool ReadHead(const std::string& path, unsigned char (&head)[12], size_t& got, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(error, path, "cannot open the file");
    in.read(reinterpret_cast<char*>(head), sizeof head);
    got = static_cast<size_t>(in.gcount());
    return true;
}

std::string FileName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The Ogg pages' checksum: CRC-32 with the polynomial 0x04C11DB7, most significant bit first, no
// reflection and no final inversion, over the page with its checksum field taken as zero.
uint32_t OggChecksum(const unsigned char* page, size_t size) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char byte = i >= 22 && i < 26 ? 0 : page[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

// Walks the Ogg pages at the start of `data`: the length of the whole pages there (a cut file ends
// with a part of one), or 0 with the reason when a page is damaged. The decoder trusts what it is
// given, and a damaged header can send it reading or freeing memory it never had; every page's
// checksum is checked first, so it only ever sees pages as they were written.
size_t WholeOggPages(const std::vector<unsigned char>& data, const std::string& path, std::string* error) {
    size_t pos = 0;
    while (pos + 27 <= data.size()) {
        const unsigned char* page = data.data() + pos;
        if (std::memcmp(page, "OggS", 4) != 0) {
            Fail(error, path, "damaged: no Ogg page where one should begin, at byte " + std::to_string(pos));
            return 0;
        }
        const size_t segments = page[26];
        if (pos + 27 + segments > data.size()) break;
        size_t size = 27 + segments;
        for (size_t i = 0; i < segments; ++i) size += page[27 + i];
        if (pos + size > data.size()) break;
        if (OggChecksum(page, size) != U32(page + 22)) {
            Fail(error, path, "damaged: the Ogg page at byte " + std::to_string(pos) + " fails its checksum");
            return 0;
        }
        pos += size;
    }
    if (pos == 0) Fail(error, path, "not a readable Ogg Vorbis stream (no whole Ogg page)");
    return pos;
}

// An Ogg Vorbis stream opened from memory, closed on every way out.
struct Vorbis {
    stb_vorbis* v = nullptr;
    stb_vorbis_info info{};
    ~Vorbis() {
        if (v) stb_vorbis_close(v);
    }
    // Reads the stream's headers; false with the reason when they are not a Vorbis stream this engine
    // plays.
    bool Open(const std::vector<unsigned char>& data, const std::string& path, std::string* error) {
        const size_t whole = WholeOggPages(data, path, error);
        if (whole == 0) return false;
        int code = 0;
        v = stb_vorbis_open_memory(data.data(), static_cast<int>(whole), &code, nullptr);
        if (!v)
            return Fail(error, path,
                        "not a readable Ogg Vorbis stream (decoder error " + std::to_string(code) + ")");
        info = stb_vorbis_get_info(v);
        if (info.channels < 1 || info.channels > 2)
            return Fail(
                error, path,
                "only mono and stereo are supported, got " + std::to_string(info.channels) + " channels");
        if (info.sample_rate == 0) return Fail(error, path, "the stream gives no sample rate");
        return true;
    }
};

std::unique_ptr<AudioClip> LoadOgg(const std::string& path, const std::vector<unsigned char>& data,
                                   std::string* error) {
    Vorbis ogg;
    if (!ogg.Open(data, path, error)) return nullptr;
    const int channels = ogg.info.channels;
    // The length from the last page is a hint only (a cut file has none): decode in blocks until the
    // stream ends.
    std::vector<float> samples;
    samples.reserve(static_cast<size_t>(stb_vorbis_stream_length_in_samples(ogg.v)) *
                    static_cast<size_t>(channels));
    constexpr int kBlockFrames = 1024;
    float block[kBlockFrames * 2];
    for (;;) {
        int frames =
            stb_vorbis_get_samples_float_interleaved(ogg.v, channels, block, kBlockFrames * channels);
        if (frames <= 0) break;
        samples.insert(samples.end(), block,
                       block + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    }
    if (samples.empty()) {
        Fail(error, path, "the Ogg Vorbis stream holds no sound");
        return nullptr;
    }
    return AudioClip::FromSamples(std::move(samples), channels, static_cast<int>(ogg.info.sample_rate),
                                  FileName(path));
}

}  // namespace

std::unique_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string* error) {
    unsigned char head[12] = {};
    size_t got = 0;
    if (!ReadHead(path, head, got, error)) return nullptr;
    if (IsWavHeader(head, got)) return LoadWav(path, error);
    if (!IsOggHeader(head, got)) {
        Fail(error, path, "neither Ogg Vorbis nor WAV (expected an OggS or a RIFF/WAVE header)");
        return nullptr;
    }
    std::vector<unsigned char> data;
    if (!ReadFile(path, data, error)) return nullptr;
    return LoadOgg(path, data, error);
}

bool AudioClip::Check(const std::string& path, std::string* error) {
    unsigned char head[12] = {};
    size_t got = 0;
    if (!ReadHead(path, head, got, error)) return false;
    if (IsWavHeader(head, got)) return CheckWav(path, error);
    if (!IsOggHeader(head, got))
        return Fail(error, path, "neither Ogg Vorbis nor WAV (expected an OggS or a RIFF/WAVE header)");
    // Opening decodes the three Vorbis headers and no sound; the files are small enough to read whole.
    std::vector<unsigned char> data;
    if (!ReadFile(path, data, error)) return false;
    Vorbis ogg;
    return ogg.Open(data, path, error);
}

bool AudioClip::CheckWav(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return Fail(error, path, "cannot open the file");
    // The file was opened at its end, so the position is its size.
    const size_t fileSize = static_cast<size_t>(in.tellg());
    unsigned char head[12] = {};
    in.seekg(0);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    if (!in || !IsWavHeader(head, fileSize))
        return Fail(error, path, "not a WAV file (expected a RIFF/WAVE header)");
    WavFormat wav;
    // The same walk as LoadWav, seeking over the chunk bodies instead of reading them.
    for (size_t pos = 12; pos + 8 <= fileSize;) {
        unsigned char chunk[8];
        in.seekg(static_cast<std::streamoff>(pos));
        if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) break;
        size_t size = U32(chunk + 4);
        size_t body = pos + 8;
        if (body + size > fileSize) size = fileSize - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            // Only the first 26 bytes matter to ReadFmt, yet it is given the chunk's full size:
            // that tells it whether the sub-format at bytes 24 and 25 is there.
            unsigned char fmt[26] = {};
            in.read(reinterpret_cast<char*>(fmt),
                    static_cast<std::streamsize>(std::min<size_t>(size, sizeof fmt)));
            wav.ReadFmt(fmt, size);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            wav.hasData = true;
        }
        // Skips the pad byte after an odd size: a 5-byte chunk at 12 has its body at 20 and the
        // next chunk at 26. Even an empty chunk moves `pos` on by 8, so the walk ends.
        pos = body + size + (size & 1);
    }
    return wav.Usable(path, error);
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::vector<float> samples, int channels, int sampleRate,
                                                  std::string name) {
    auto clip = std::unique_ptr<AudioClip>(new AudioClip());
    clip->_samples = std::move(samples);
    // Any count but 2 becomes mono, and a rate that isn't positive becomes 44100, so the clip's
    // own divisions have usable values.
    clip->_channels = channels == 2 ? 2 : 1;
    clip->_rate = sampleRate > 0 ? sampleRate : 44100;
    clip->_name = std::move(name);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, path, "cannot open the file");
        return nullptr;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!IsWavHeader(data.data(), data.size())) {
        Fail(error, path, "not a WAV file (expected a RIFF/WAVE header)");
        return nullptr;
    }
    WavFormat wav;
    const unsigned char* pcm = nullptr;
    size_t pcmBytes = 0;
    // Walk the chunks; each is an id, a little-endian size and the payload padded to an even length.
    for (size_t pos = 12; pos + 8 <= data.size();) {
        const unsigned char* chunk = data.data() + pos;
        size_t size = U32(chunk + 4);
        size_t body = pos + 8;
        if (body + size > data.size())
            size = data.size() - body;  // a truncated last chunk is read as far as it goes
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            wav.ReadFmt(chunk + 8, size);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            pcm = data.data() + body;
            pcmBytes = size;
            wav.hasData = true;
        }
        pos = body + size + (size & 1);
    }
    if (!wav.Usable(path, error)) return nullptr;
    const int channels = wav.channels, rate = wav.rate, bits = wav.bits;
    const bool isFloat = wav.IsFloat();
    size_t bytesPer = static_cast<size_t>(bits / 8);
    size_t count = pcmBytes / bytesPer;
    count -= count % static_cast<size_t>(channels);
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = pcm + i * bytesPer;
        float v;
        if (isFloat) {
            std::memcpy(&v, p, 4);
        } else if (bits == 8) {
            v = (static_cast<int>(p[0]) - 128) / 128.0f;
        } else if (bits == 16) {
            v = static_cast<int16_t>(U16(p)) / 32768.0f;
        } else if (bits == 24) {
            int32_t s =
                static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<uint32_t>(p[2]) << 24)) >> 8;
            v = static_cast<float>(s) / 8388608.0f;
        } else {
            v = static_cast<float>(static_cast<int32_t>(U32(p))) / 2147483648.0f;
        }
        samples[i] = v;
    }
    return FromSamples(std::move(samples), channels, rate, FileName(path));
}

}  // namespace engine
