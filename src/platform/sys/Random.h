#pragma once
// The process's one random source: every random draw of the layer and the
// engine comes from it, in call order, so a seeded run repeats exactly.

#include <cstdint>

namespace platform::sys {

// Uniform in [0, 1) with 53 random bits.
double random();
void seedRandom(uint64_t seed);

}  // namespace platform::sys
