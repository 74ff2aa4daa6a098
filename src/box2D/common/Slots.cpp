#include "box2D/common/Slots.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace box2D::common {

namespace {

constexpr size_t kChunk = size_t{2} << 20;

// Under the address sanitizer every object comes from the heap, where misuse is caught
// (gcc says so with __SANITIZE_ADDRESS__, clang with __has_feature).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUseSlots = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUseSlots = false;
#else
constexpr bool kUseSlots = true;
#endif
#else
constexpr bool kUseSlots = true;
#endif

uint64_t g_slotsTaken = 0;

}  // namespace

uint64_t SlotPool::slotsTaken() noexcept {
  return g_slotsTaken;
}

void* SlotPool::SizeClass::take(size_t slot) {
  ++g_slotsTaken;
  if (free_ != nullptr) {
    void* p = free_;
    free_ = *static_cast<void**>(free_);
    return p;
  }
  if (static_cast<size_t>(end_ - next_) < slot) {
    void* chunk = std::aligned_alloc(kChunk, kChunk);
    if (chunk == nullptr) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(chunk, kChunk, MADV_HUGEPAGE);
#endif
    next_ = static_cast<char*>(chunk);
    end_ = next_ + (kChunk / slot) * slot;
  }
  void* p = next_;
  next_ += slot;
  return p;
}

void SlotPool::SizeClass::give(void* p) noexcept {
  *static_cast<void**>(p) = free_;
  free_ = p;
}

// The size class of an object of this size, or kClasses for one that comes from the heap.
size_t SlotPool::classOf(size_t size) {
  if (!kUseSlots) return kClasses;
  const size_t slots = (size == 0 ? 1 : (size + kAlign - 1) / kAlign);
  return slots > kClasses ? kClasses : slots - 1;
}

void* SlotPool::take(size_t size) {
  const size_t c = classOf(size);
  if (c == kClasses) return ::operator new(size, std::align_val_t(kAlign));
  return classes_[c].take((c + 1) * kAlign);
}

void SlotPool::give(void* p, size_t size) noexcept {
  if (p == nullptr) return;
  const size_t c = classOf(size);
  if (c == kClasses) {
    ::operator delete(p, std::align_val_t(kAlign));
    return;
  }
  classes_[c].give(p);
}

}  // namespace box2D::common
