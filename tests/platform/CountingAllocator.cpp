/*
 * Replaces the global operator new and delete with malloc and free so that calls to new can be
 * counted between a start and a stop. One atomic flag switches the counting on and one atomic
 * counter holds the total, which each start sets back to zero, so counts do not nest.
 */
#include "CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
}  // namespace

// Under AddressSanitizer the sanitizer's own operator new must stay in place
// (it tracks every block), so nothing is counted there.
#if !defined(__SANITIZE_ADDRESS__)
#define DD_COUNT_ALLOCATIONS 1
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be mistaken for running out of memory, so a request for
  // zero bytes asks for one.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace platform::test {

bool allocationCountingAvailable() {
#ifdef DD_COUNT_ALLOCATIONS
  return true;
#else
  return false;
#endif
}

void startCountingAllocations() {
  g_allocations = 0;
  g_counting = true;
}

long stopCountingAllocations() {
  g_counting = false;
  return g_allocations.load();
}

}  // namespace platform::test
