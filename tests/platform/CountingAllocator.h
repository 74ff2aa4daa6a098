#pragma once
// Counts every operator new of the test process while counting is on.

namespace platform::test {

// False in sanitizer builds, where the sanitizer's allocator stays in place.
bool allocationCountingAvailable();
void startCountingAllocations();
// Stops counting; returns the allocations made since the start.
long stopCountingAllocations();

}  // namespace platform::test
