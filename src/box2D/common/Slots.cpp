#include "box2D/common/Slots.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace box2D::common {

namespace {

constexpr size_t kChunk = size_t{2} << 20;

// Under the address sanitizer every object comes from the heap, where misuse is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUseSlots = false;
#else
constexpr bool kUseSlots = true;
#endif

size_t roundUp(size_t size) {
  return (size + SlotPool::kAlign - 1) / SlotPool::kAlign * SlotPool::kAlign;
}

}  // namespace

void* SlotPool::SizeClass::take(size_t slot) {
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

void* SlotPool::take(size_t size) {
  const size_t slot = roundUp(size == 0 ? 1 : size);
  if (!kUseSlots || slot / kAlign > kClasses) return ::operator new(size, std::align_val_t(kAlign));
  return classes_[slot / kAlign - 1].take(slot);
}

void SlotPool::give(void* p, size_t size) noexcept {
  if (p == nullptr) return;
  const size_t slot = roundUp(size == 0 ? 1 : size);
  if (!kUseSlots || slot / kAlign > kClasses) {
    ::operator delete(p, std::align_val_t(kAlign));
    return;
  }
  classes_[slot / kAlign - 1].give(p);
}

}  // namespace box2D::common
