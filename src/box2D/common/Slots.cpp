#include "box2D/common/Slots.h"

#include <sys/mman.h>

#include <array>
#include <cstdlib>
#include <new>

namespace box2D::common {

namespace {

constexpr size_t kChunk = size_t{2} << 20;
constexpr size_t kClasses = 32;  // slot sizes 64 to 2048 bytes

size_t roundUp(size_t size) { return (size + Slots::kAlign - 1) / Slots::kAlign * Slots::kAlign; }

class SizeClass {
 public:
  void* take(size_t slot) {
    if (free_ != nullptr) {
      void* p = free_;
      free_ = *static_cast<void**>(free_);
      return p;
    }
    if (static_cast<size_t>(end_ - next_) < slot) grow(slot);
    void* p = next_;
    next_ += slot;
    return p;
  }
  void give(void* p) noexcept {
    *static_cast<void**>(p) = free_;
    free_ = p;
  }

 private:
  void grow(size_t slot) {
    void* chunk = std::aligned_alloc(kChunk, kChunk);
    if (chunk == nullptr) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(chunk, kChunk, MADV_HUGEPAGE);
#endif
    next_ = static_cast<char*>(chunk);
    end_ = next_ + (kChunk / slot) * slot;
  }

  void* free_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
};

std::array<SizeClass, kClasses>& classes() {
  // Never destroyed: objects may be released during static destruction.
  static auto* c = new std::array<SizeClass, kClasses>();
  return *c;
}

}  // namespace

// Under the address sanitizer every object comes from the heap, where misuse is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUseSlots = false;
#else
constexpr bool kUseSlots = true;
#endif

void* Slots::take(size_t size) {
  const size_t slot = roundUp(size == 0 ? 1 : size);
  if (!kUseSlots || slot / kAlign > kClasses) return ::operator new(size, std::align_val_t(kAlign));
  return classes()[slot / kAlign - 1].take(slot);
}

void Slots::give(void* p, size_t size) noexcept {
  if (p == nullptr) return;
  const size_t slot = roundUp(size == 0 ? 1 : size);
  if (!kUseSlots || slot / kAlign > kClasses) {
    ::operator delete(p, std::align_val_t(kAlign));
    return;
  }
  classes()[slot / kAlign - 1].give(p);
}

}  // namespace box2D::common
