/*
 * Answers the time either from SDL's tick count less a start mark or from a manually set value,
 * chosen by one flag.
 */
#include "platform/sys/Timer.h"

#include <SDL.h>

namespace platform::sys {

namespace {
uint64_t g_start = SDL_GetTicks64();
bool g_manual = false;
int g_manualTime = 0;
}  // namespace

int getTimer() {
  if (g_manual) return g_manualTime;
  return static_cast<int>(SDL_GetTicks64() - g_start);
}

void resetTimerStart() { g_start = SDL_GetTicks64(); }

void setManualClock(bool manual) {
  // Entering manual mode starts from the current real reading, so time does not jump; repeating
  // the call keeps the manual time.
  if (manual && !g_manual) g_manualTime = static_cast<int>(SDL_GetTicks64() - g_start);
  g_manual = manual;
}
bool manualClock() { return g_manual; }
void setTime(int ms) { g_manualTime = ms; }
void advanceTime(int ms) { g_manualTime += ms; }

}  // namespace platform::sys
