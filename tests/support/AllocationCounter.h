#pragma once
// Counts the heap allocations of the test or benchmark binary that links it,
// from any thread. A plain build replaces every form of the global operator
// new (plain, array, aligned, nothrow) and its matching deletes. Under
// AddressSanitizer the sanitizer keeps its own allocator, and with it its
// checks (leaks, mismatched frees, overflows); there every block it hands out,
// from operator new and malloc alike, is counted through its allocation hook,
// but for the blocks the graphics driver allocates for itself.
// Linked as dd_test_every_allocation instead, the plain build also replaces
// the C library's allocators (malloc, calloc, realloc, reallocarray,
// aligned_alloc, posix_memalign, memalign, valloc, pvalloc) for the whole
// process and counts each block they hand out, once, but for those the
// graphics driver's code asks for itself.
// Memory that code hands out from pools of its own (the physics' slots) is not
// an allocation here: add the pool's own count.
//
//   const uint64_t before = testsupport::allocations();
//   work();
//   EXPECT_EQ(testsupport::allocations() - before, 0u);

#include <cstdint>

namespace testsupport {

// Allocations since the process started.
uint64_t allocations() noexcept;

// From this call on, the size of every counted block is kept while the block
// lives, so that liveBytes() can tell the program's own heap in use from the
// graphics driver's. Off until called: keeping the sizes takes a lock at every
// allocation and free, which a timed benchmark should not pay.
void trackLiveBytes() noexcept;

// The bytes of the counted blocks (the graphics driver's left out, as in
// allocations()) made since trackLiveBytes() and not yet freed, each block as
// large as the allocator made it. 0 before trackLiveBytes().
uint64_t liveBytes() noexcept;

}  // namespace testsupport
