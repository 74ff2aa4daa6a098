#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "support/GraphicsDriverModules.h"

#if defined(__SANITIZE_ADDRESS__)
#define DD_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DD_UNDER_ASAN 1
#endif
#endif

namespace {
std::atomic<uint64_t> g_allocations{0};
void counted() noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

uint64_t testsupport::allocations() noexcept {
  return g_allocations.load(std::memory_order_relaxed);
}

#ifdef DD_UNDER_ASAN
#include <dlfcn.h>
#include <link.h>

// The sanitizers' allocation hook and the allocation stack each block keeps
// (both gcc's and clang's runtimes have them; only clang ships their header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
extern "C" size_t __asan_get_alloc_stack(void* addr, void** trace, size_t size, int* threadId);

namespace {
// The graphics driver's own modules: what they allocate for themselves (on the
// caller's thread or their own) is no allocation of the code under test, and
// the plain build's counter does not see their mallocs either. The loader's
// lock-free lookup names the module (dladdr searches symbols too, and the
// sanitizer's own lookup reads the process's maps again for every address
// outside all modules, as the driver's compiled shaders are).
bool inGraphicsDriver(void* pc) {
  dl_find_object found;
  return _dl_find_object(pc, &found) == 0 && found.dlfo_link_map &&
         testsupport::isGraphicsDriverModule(found.dlfo_link_map->l_name);
}

// A block whose first frames include driver code is the driver's (a driver may
// allocate through the C or C++ library). Past the allocator the first frame is
// its caller's, which the fast unwinder finds even in code without frame
// pointers.
bool fromGraphicsDriver(const volatile void* block) {
  void* trace[4] = {};
  int thread = 0;
  const size_t n = __asan_get_alloc_stack(const_cast<void*>(block), trace, 4, &thread);
  for (size_t i = 0; i < n; ++i)
    if (trace[i] && inGraphicsDriver(trace[i])) return true;
  return false;
}

void onMalloc(const volatile void* block, size_t) {
  if (!fromGraphicsDriver(block)) counted();
}
void onFree(const volatile void*) {}
// Installed before main, so every test sees the hook in place.
[[maybe_unused]] const int g_hooked = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
}  // namespace

#else
// The replacements pair malloc with free, which gcc cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
void* allocate(std::size_t n) {
  counted();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* allocateAligned(std::size_t n, std::align_val_t a) {
  counted();
  const auto align = static_cast<std::size_t>(a);
  // aligned_alloc wants a size that is a multiple of the alignment.
  std::size_t size = (n + align - 1) / align * align;
  if (void* p = std::aligned_alloc(align, size ? size : align)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) {
  return allocate(n);
}
void* operator new[](std::size_t n) {
  return allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return operator new(n, std::nothrow);
}
void* operator new(std::size_t n, std::align_val_t a) {
  return allocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return allocateAligned(n, a);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return allocateAligned(n, a);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return operator new(n, a, std::nothrow);
}

void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
#endif
