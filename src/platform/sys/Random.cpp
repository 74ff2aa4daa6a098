/*
 * Draws all numbers from one shared 64-bit Mersenne Twister, created on first use.
 */
#include "platform/sys/Random.h"

#include <unistd.h>

#include <chrono>
#include <random>

namespace platform::sys {

namespace {
std::mt19937_64& generator() {
  static std::mt19937_64 gen(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                             (static_cast<uint64_t>(::getpid()) << 32));
  return gen;
}
}  // namespace

// Keeps the top 53 of 64 bits and scales by 2^-53; the largest result is 1 - 2^-53, so 1 is never
// returned.
double random() { return static_cast<double>(generator()() >> 11) * 0x1.0p-53; }

void seedRandom(uint64_t seed) { generator().seed(seed); }

}  // namespace platform::sys
