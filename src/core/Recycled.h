#pragma once
// Memory for the objects of one class that are made and let go of all the
// time (timed tasks, listener functions): a class that derives from
// Recycled<Self> keeps the storage of its objects, once they are deleted, on a
// free list and builds its next objects there, so making them at a steady rate
// allocates nothing. Each object is constructed afresh in its block; only the
// memory is reused. At most kKept blocks wait on the list, the rest go back to
// the heap. One thread, as for every object.

#include <cstddef>
#include <new>

namespace core {

template <class T, size_t kKept = 256>
class Recycled {
 public:
  static void* operator new(size_t size) {
    // A derived class of another size has blocks of its own size: the heap's.
    if (size == sizeof(T) && free_.head) {
      Block* b = free_.head;
      free_.head = b->next;
      --free_.count;
      return b;
    }
    return ::operator new(size);
  }
  static void operator delete(void* p, size_t size) noexcept {
    if (!p) return;
    if (size == sizeof(T) && free_.count < kKept) {
      free_.head = ::new (p) Block{free_.head};
      ++free_.count;
      return;
    }
    ::operator delete(p);
  }

  // Blocks waiting for reuse.
  static size_t keptBlocks() noexcept { return free_.count; }

  // Fills the list up to n blocks (at most kKept), so that the first n objects
  // alive at once are made without the heap: for a working set known up front.
  static void reserve(size_t n) {
    if (n > kKept) n = kKept;
    while (free_.count < n) {
      free_.head = ::new (::operator new(sizeof(T))) Block{free_.head};
      ++free_.count;
    }
  }

 private:
  struct Block {
    Block* next;
  };
  // Trivial, so no destructor runs at exit: an object deleted during the
  // static destructors still finds its list.
  struct List {
    Block* head;
    size_t count;
  };
  static inline List free_{nullptr, 0};
};

}  // namespace core
