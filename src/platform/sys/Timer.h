#pragma once
// The layer's millisecond clock. Everything in the layer that measures time
// reads getTimer(); tests switch it to a manual clock and drive it themselves.

#include <cstdint>

namespace platform::sys {

// Whole milliseconds since the layer started (see resetTimerStart).
int getTimer();
// Marks "now" as time 0 of the real clock; the application does this once.
void resetTimerStart();

// Manual clock: getTimer() returns the set value and the frame loop never sleeps.
void setManualClock(bool manual);
bool manualClock();
void setTime(int ms);
void advanceTime(int ms);

}  // namespace platform::sys
