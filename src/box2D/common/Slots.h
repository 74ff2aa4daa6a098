// Fixed-size slots for the physics objects a step walks in no particular memory order
// (tree nodes, contacts, bodies, fixtures). Each class has a pool of its own, so that its
// objects lie together; slots come from 2 MB chunks, on huge pages where the system offers
// them, so that those walks cost a cache miss per object and not also a page-table walk.
// Freed slots go on a free list per size and chunks are kept for the run. Not thread-safe:
// the physics runs on one thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace box2D::common {

class SlotPool {
 public:
  // Slot sizes are multiples of this, which is also every slot's alignment.
  static constexpr size_t kAlign = 64;

  // Memory for an object of this size; sizes beyond the slot classes come from the heap.
  void* take(size_t size);
  // Returns what take gave for the same size.
  void give(void* p, size_t size) noexcept;
  // Slots handed out by every pool since the start, reused ones included (not
  // the heap's, which its own counters see), for allocation tests.
  static uint64_t slotsTaken() noexcept;

 private:
  class SizeClass {
   public:
    void* take(size_t slot);
    void give(void* p) noexcept;

   private:
    void* free_ = nullptr;
    char* next_ = nullptr;
    char* end_ = nullptr;
  };
  static constexpr size_t kClasses = 32;  // slot sizes 64 to 2048 bytes
  static size_t classOf(size_t size);
  std::array<SizeClass, kClasses> classes_{};
};

// Class-specific allocation from the class's own pool, for a class aligned to at most
// SlotPool::kAlign; the sized delete receives the dynamic type's size, so derived classes
// share it.
#define DD_SLOT_ALLOCATED                                                                   \
  static ::box2D::common::SlotPool& slotPool() {                                            \
    static auto* pool = new ::box2D::common::SlotPool(); /* never destroyed */              \
    return *pool;                                                                           \
  }                                                                                         \
  static void* operator new(size_t size) { return slotPool().take(size); }                \
  static void operator delete(void* p, size_t size) noexcept { slotPool().give(p, size); }

}  // namespace box2D::common
