// Fixed-size slots for the physics objects a step walks in no particular memory order
// (tree nodes, contacts, bodies, fixtures). Slots come from 2 MB chunks, on huge pages where
// the system offers them, so that those walks cost a cache miss per object and not also a
// page-table walk; freed slots go on a free list per size and chunks are kept for the run.
// Not thread-safe: the physics runs on one thread.
#pragma once

#include <cstddef>

namespace box2D::common {

class Slots {
 public:
  // Slot sizes are multiples of this, which is also every slot's alignment.
  static constexpr size_t kAlign = 64;

  // Memory for an object of this size; sizes beyond the slot classes come from the heap.
  static void* take(size_t size);
  // Returns what take gave for the same size.
  static void give(void* p, size_t size) noexcept;
};

// Class-specific allocation through the slots, for a class aligned to Slots::kAlign; the
// sized delete receives the dynamic type's size, so derived classes share it.
#define DD_SLOT_ALLOCATED                                                                   \
  static void* operator new(size_t size) { return ::box2D::common::Slots::take(size); }    \
  static void operator delete(void* p, size_t size) noexcept {                             \
    ::box2D::common::Slots::give(p, size);                                                  \
  }

}  // namespace box2D::common
