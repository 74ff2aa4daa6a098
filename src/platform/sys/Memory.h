#pragma once
// What the process's allocator keeps of the memory freed to it.

namespace platform::sys {

// Hands the free pages the allocator holds back to the system, those inside
// the heap as well as those at its top. The renderer has the allocator keep
// the frame's freed blocks mapped, so without this the resident size stays at
// the highest the heap ever reached; called where a pause is expected anyway
// (a scene's entry), it brings the resident size back to what is in use.
void releaseFreeMemory();

}  // namespace platform::sys
