/*
 * Converts colours between float channels and hex text, with a strict parser that leaves its
 * output untouched on failure and a formatter that always writes alpha.
 */
#include "engine/core/Color.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
int Byte(float v) {
    // Clamping before scaling keeps out-of-range channels within two hex digits; 0.5 gives
    // lround(127.5) = 128, written as 80.
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<int>(std::lround(v * 255.0f));
}
}  // namespace

bool Color::TryParseHex(const std::string& text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Alpha starts at 255 because the seven-character form fills just the first three entries.
    int bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        bytes[i] = hi * 16 + lo;
    }
    out = FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

std::string Color::ToHex() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", Byte(r), Byte(g), Byte(b), Byte(a));
    return buf;
}

}  // namespace engine
