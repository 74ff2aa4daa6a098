#include "support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#include "support/GraphicsDriverModules.h"
#include "support/UnderSanitizer.h"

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

#ifdef DD_COUNT_EVERY_ALLOCATOR
// Every allocator is counted: the C library's malloc, calloc, realloc,
// reallocarray, aligned_alloc, posix_memalign, memalign, valloc and pvalloc
// are replaced too, for every module of the process (the platform's
// libraries, the sound decoders and the image reader call them), and hand the
// work to the C library's own allocator. As in the sanitizer tree, a block
// the graphics driver's code asks for itself is not counted; here the driver
// is told by the allocation's caller.
#include <dlfcn.h>
#include <link.h>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
void* __libc_memalign(std::size_t, std::size_t);
void* __libc_valloc(std::size_t);
void* __libc_pvalloc(std::size_t);
}

namespace {
// The loader's lookup is asked only once the program has started: before
// that no driver is loaded, and the lookup may not be ready.
std::atomic<bool> g_lookupReady{false};
[[gnu::constructor]] void allowDriverLookup() {
  g_lookupReady.store(true, std::memory_order_relaxed);
}

// The last module an allocation came from on this thread, with whether it is
// the driver's: most allocations come from the module of the one before.
struct CallerModule {
  const void* start = nullptr;
  const void* end = nullptr;
  bool driver = false;
};
thread_local CallerModule t_lastCaller;

bool calledFromGraphicsDriver(const void* caller) noexcept {
  if (!g_lookupReady.load(std::memory_order_relaxed) || caller == nullptr) return false;
  CallerModule& last = t_lastCaller;
  if (caller >= last.start && caller < last.end) return last.driver;
  dl_find_object found;
  if (_dl_find_object(const_cast<void*>(caller), &found) != 0) return false;
  last.start = found.dlfo_map_start;
  last.end = found.dlfo_map_end;
  last.driver = found.dlfo_link_map && testsupport::isGraphicsDriverModule(found.dlfo_link_map->l_name);
  return last.driver;
}

void countedFrom(const void* caller) noexcept {
  if (!calledFromGraphicsDriver(caller)) counted();
}

void* rawAllocate(std::size_t n) noexcept {
  return __libc_malloc(n);
}
void* rawAllocateAligned(std::size_t align, std::size_t n) noexcept {
  return __libc_memalign(align, n);
}
}  // namespace

extern "C" {
void* malloc(std::size_t n) noexcept {
  countedFrom(__builtin_return_address(0));
  return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  countedFrom(__builtin_return_address(0));
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t n) noexcept {
  // Shrinking to nothing frees; anything else may be a new block.
  if (p == nullptr || n != 0) countedFrom(__builtin_return_address(0));
  return __libc_realloc(p, n);
}
void* reallocarray(void* p, std::size_t count, std::size_t size) noexcept {
  std::size_t n = 0;
  if (__builtin_mul_overflow(count, size, &n)) {
    errno = ENOMEM;
    return nullptr;
  }
  if (p == nullptr || n != 0) countedFrom(__builtin_return_address(0));
  return __libc_realloc(p, n);
}
void free(void* p) noexcept {
  __libc_free(p);
}
void* aligned_alloc(std::size_t align, std::size_t n) noexcept {
  countedFrom(__builtin_return_address(0));
  return __libc_memalign(align, n);
}
void* memalign(std::size_t align, std::size_t n) noexcept {
  countedFrom(__builtin_return_address(0));
  return __libc_memalign(align, n);
}
int posix_memalign(void** out, std::size_t align, std::size_t n) noexcept {
  // A power of two and a multiple of the size of a pointer, or EINVAL.
  if (align % sizeof(void*) != 0 || (align & (align - 1)) != 0) return EINVAL;
  countedFrom(__builtin_return_address(0));
  void* p = __libc_memalign(align, n);
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}
void* valloc(std::size_t n) noexcept {
  countedFrom(__builtin_return_address(0));
  return __libc_valloc(n);
}
void* pvalloc(std::size_t n) noexcept {
  countedFrom(__builtin_return_address(0));
  return __libc_pvalloc(n);
}
}

#define DD_COUNTED(caller) countedFrom(caller)
#else
namespace {
void* rawAllocate(std::size_t n) noexcept {
  return std::malloc(n);
}
void* rawAllocateAligned(std::size_t align, std::size_t n) noexcept {
  // aligned_alloc wants a size that is a multiple of the alignment.
  return std::aligned_alloc(align, (n + align - 1) / align * align);
}
}  // namespace
#define DD_COUNTED(caller) ((void)(caller), counted())
#endif

namespace {
void* allocate(std::size_t n, const void* caller) {
  DD_COUNTED(caller);
  if (void* p = rawAllocate(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* allocateAligned(std::size_t n, std::align_val_t a, const void* caller) {
  DD_COUNTED(caller);
  const auto align = static_cast<std::size_t>(a);
  if (void* p = rawAllocateAligned(align, n ? n : align)) return p;
  throw std::bad_alloc();
}
}  // namespace
#undef DD_COUNTED

void* operator new(std::size_t n) {
  return allocate(n, __builtin_return_address(0));
}
void* operator new[](std::size_t n) {
  return allocate(n, __builtin_return_address(0));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return allocate(n, __builtin_return_address(0));
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return allocate(n, __builtin_return_address(0));
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t n, std::align_val_t a) {
  return allocateAligned(n, a, __builtin_return_address(0));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return allocateAligned(n, a, __builtin_return_address(0));
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return allocateAligned(n, a, __builtin_return_address(0));
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  try {
    return allocateAligned(n, a, __builtin_return_address(0));
  } catch (...) {
    return nullptr;
  }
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
