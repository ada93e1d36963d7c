/*
 * Expands one 64-bit seed into four state words and derives floats and ints from their 64-bit
 * output. Each draw advances the shared state once, except an int draw from an empty range.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::SetSeed(uint64_t seed) {
    // SplitMix advances the local seed, so the words differ and the state is never all zero, where
    // xoshiro would stick.
    for (auto& s : _s) s = SplitMix(seed);
}

// xoshiro256**: small, fast and identical everywhere.
uint64_t Random::NextU64() {
    uint64_t result = Rotl(_s[1] * 5, 7) * 9;
    uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 45);
    return result;
}

float Random::Value() {
    // The top 24 bits fit a float exactly; dividing by 2^24 - 1 makes 1 reachable.
    return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, as the span can exceed int. For 3 to 7 it is 4, so a draw of 10 gives 3 + 2 =
    // 5.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextU64() % span));
}

}  // namespace engine
