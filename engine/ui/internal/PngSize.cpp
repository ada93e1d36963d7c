/*
 * Reads the first 24 bytes of a file, checks them for the PNG signature and header chunk, and
 * takes width and height from them.
 */
#include "engine/ui/internal/PngSize.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {

bool ReadPngSize(const std::string& file, Vector2& size) {
    // Signature (8 bytes), then the IHDR chunk: length (4), "IHDR" (4), width (4), height (4), big-endian.
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24];
    // A file shorter than 24 bytes fails here; every false return leaves size untouched.
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(h, kSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
    // Bytes 0, 0, 1, 2 give 256 + 2 = 258, whatever the machine's own byte order.
    auto be32 = [](const unsigned char* p) {
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    };
    const uint32_t w = be32(h + 16), hgt = be32(h + 20);
    if (w == 0 || hgt == 0) return false;
    size = Vector2(static_cast<float>(w), static_cast<float>(hgt));
    return true;
}

}  // namespace engine
