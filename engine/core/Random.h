#pragma once
// Seeded random numbers. The same seed gives the same sequence on every machine and build, so runs
// are reproducible.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) { SetSeed(seed); }
    void SetSeed(uint64_t seed);
    /// Uniform in [0, 1].
    float Value();
    /// Uniform in [min, max] (floats).
    float Range(float min, float max);
    /// Uniform in [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    uint64_t NextU64();

private:
    uint64_t _s[4];
};

}  // namespace engine
