// The one random generator of a run: a 32-bit linear congruential generator
// with uniform draws in [0, n). A seed reproduces a run exactly.
#pragma once

#include <cstdint>

namespace zelvato {

class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 0) : RandSeed(seed) {}

    void Seed(std::uint32_t seed) { RandSeed = seed; }

    // Uniform in [0, n) for n > 0; 0 for n <= 0.
    std::int32_t Random(std::int32_t n) {
        RandSeed = RandSeed * 134775813u + 1u;
        if (n <= 0) return 0;
        return static_cast<std::int32_t>((static_cast<std::uint64_t>(RandSeed) * static_cast<std::uint64_t>(n)) >> 32);
    }

    std::uint32_t RandSeed;
};

}  // namespace zelvato
