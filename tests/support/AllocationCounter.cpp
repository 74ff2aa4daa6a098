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

#if defined(DD_UNDER_ASAN) || defined(DD_COUNT_EVERY_ALLOCATOR)
// Whose block an allocation is. The graphics driver's own modules: what they
// allocate for themselves (on the caller's thread or their own) is no
// allocation of the code under test. A block the C library or the loader asks
// for (strdup, asprintf, a new thread's storage) is asked for on behalf of
// whoever called them: there the first caller outside them tells, so what the
// driver's own threads allocate through the C library (its shader cache
// writes its files so) is the driver's too.
#include <dlfcn.h>
#include <link.h>
#include <unwind.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

namespace {

enum class Owner : unsigned char { Ours, Driver, CLibrary };

// The C library and the dynamic loader.
bool isCLibraryModule(const char* path) noexcept {
  const char* slash = std::strrchr(path, '/');
  const char* file = slash ? slash + 1 : path;
  return std::strncmp(file, "libc.so", 7) == 0 || std::strncmp(file, "ld-linux", 8) == 0;
}

struct Module {
  const void* start = nullptr;
  const void* end = nullptr;
  Owner owner = Owner::Ours;
  bool program = false;  // the program itself, not a library it loads
};

// The module an address lies in, by the loader's lock-free lookup (dladdr
// searches symbols too, and the sanitizer's own lookup reads the process's maps
// again for every address outside all modules, as the driver's compiled
// shaders are).
bool findModule(const void* pc, Module& out) noexcept {
  dl_find_object found;
  if (_dl_find_object(const_cast<void*>(pc), &found) != 0) return false;
  out.start = found.dlfo_map_start;
  out.end = found.dlfo_map_end;
  const char* name = found.dlfo_link_map ? found.dlfo_link_map->l_name : nullptr;
  out.program = name != nullptr && name[0] == '\0';
  out.owner = !name                                       ? Owner::Ours
              : testsupport::isGraphicsDriverModule(name) ? Owner::Driver
              : isCLibraryModule(name)                    ? Owner::CLibrary
                                                          : Owner::Ours;
  return true;
}

#ifdef DD_UNDER_ASAN
// Code the program itself names to the loader: in the sanitizer tree, the
// sanitizer's runtime (its stand-ins for the C library's functions, which call
// the real ones on their caller's behalf, and its interface). The tests' own
// code names nothing.
bool namedByTheProgram(const void* pc) noexcept {
  Dl_info info;
  return dladdr(pc, &info) != 0 && info.dli_sname != nullptr;
}
#endif

// The stack of a block, live, from the allocation up: past the frames before
// the C library's (the counter's and the allocator's own) and the C library's,
// the first caller tells whose block it is. A stack that stays in the C
// library for every frame looked at, or that cannot be followed, counts as
// ours.
struct CallerWalk {
  static constexpr int kFrames = 24;
  int seen = 0;
  bool inCLibrary = false;
  Owner owner = Owner::Ours;
};

_Unwind_Reason_Code walkFrame(_Unwind_Context* context, void* arg) {
  auto& walk = *static_cast<CallerWalk*>(arg);
  if (++walk.seen > CallerWalk::kFrames) return _URC_NORMAL_STOP;
  const auto* pc = reinterpret_cast<const void*>(_Unwind_GetIP(context));
  Module module;
  if (!findModule(pc, module)) return _URC_NORMAL_STOP;
  if (module.owner == Owner::CLibrary) {
    walk.inCLibrary = true;
    return _URC_NO_REASON;
  }
  if (!walk.inCLibrary) return _URC_NO_REASON;
#ifdef DD_UNDER_ASAN
  if (module.program && namedByTheProgram(pc)) return _URC_NO_REASON;
#endif
  walk.owner = module.owner;
  return _URC_NORMAL_STOP;
}

// Set while this thread walks its stack. A block asked for then is the
// unwinder's own, for the counter (the tables it sorts the first time it looks
// through code registered since, such as the driver's compiled shaders): not
// counted, and not looked into again.
thread_local bool t_walking = false;

Owner ownerBehindTheCLibrary() noexcept {
  if (t_walking) return Owner::Ours;
  t_walking = true;
  CallerWalk walk;
  _Unwind_Backtrace(walkFrame, &walk);
  t_walking = false;
  return walk.owner;
}

// Whether the graphics driver started this thread: at the bottom of its stack,
// past the C library's thread start, lies the driver's code. Everything such a
// thread allocates, through whatever library (its shader cache compresses its
// files too), is the driver's. Found once a thread, from the frames of a
// block. In the sanitizer tree the sanitizer's own code starts every thread and
// allocates before it runs the thread's function: a block then tells nothing
// yet, and counts.
enum class ThreadKind : unsigned char { Unknown, Ours, Drivers };

struct ThreadBottom {
  static constexpr int kFrames = 256;
  const void* pcs[kFrames];
  int count = 0;
};

_Unwind_Reason_Code keepFrame(_Unwind_Context* context, void* arg) {
  auto& bottom = *static_cast<ThreadBottom*>(arg);
  if (bottom.count == ThreadBottom::kFrames) return _URC_NORMAL_STOP;
  bottom.pcs[bottom.count++] = reinterpret_cast<const void*>(_Unwind_GetIP(context));
  return _URC_NO_REASON;
}

ThreadKind kindOfThisThread() noexcept {
  ThreadBottom bottom;
  _Unwind_Backtrace(keepFrame, &bottom);
  if (bottom.count == ThreadBottom::kFrames) return ThreadKind::Ours;  // too deep to see its start
  for (int i = bottom.count - 1; i >= 0; --i) {
    Module module;
    if (bottom.pcs[i] == nullptr || !findModule(bottom.pcs[i], module)) continue;
    if (module.owner == Owner::CLibrary) continue;
#ifdef DD_UNDER_ASAN
    // The program's code at the bottom: the thread's function, or the sanitizer's
    // own start of the thread, which leaves the stack once it calls the function.
    // A call from there into any other library is the thread's function's: the
    // program started the thread, whatever it calls (a GL call that calls it back).
    if (module.program) {
      for (int above = i - 1; above >= 0; --above) {
        Module next;
        if (bottom.pcs[above] && findModule(bottom.pcs[above], next) && !next.program &&
            next.owner != Owner::CLibrary)
          return ThreadKind::Ours;
      }
      break;
    }
#endif
    // The thread's function: the driver's, or another library's, or the program's own.
    return module.owner == Owner::Driver ? ThreadKind::Drivers : ThreadKind::Ours;
  }
#ifdef DD_UNDER_ASAN
  // Nothing but the program and the C library: the main thread, a thread the
  // program's own code runs, or one whose function has not started yet.
  return getpid() == static_cast<pid_t>(syscall(SYS_gettid)) ? ThreadKind::Ours : ThreadKind::Unknown;
#else
  return ThreadKind::Ours;
#endif
}

thread_local ThreadKind t_thread = ThreadKind::Unknown;

bool onADriversThread() noexcept {
  if (t_thread == ThreadKind::Unknown && !t_walking) {
    t_walking = true;
    t_thread = kindOfThisThread();
    t_walking = false;
  }
  return t_thread == ThreadKind::Drivers;
}

// The unwinder finds its way once before the program starts, so that what it
// sets up for itself is not taken while a test counts.
void warmTheUnwinder() noexcept {
  CallerWalk walk;
  _Unwind_Backtrace(walkFrame, &walk);
}

}  // namespace
#endif

#ifdef DD_UNDER_ASAN
// The sanitizers' allocation hook and the allocation stack each block keeps
// (both gcc's and clang's runtimes have them; only clang ships their header).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
extern "C" size_t __asan_get_alloc_stack(void* addr, void** trace, size_t size, int* threadId);

namespace {
// Whose block it is, by its allocation stack: past the allocator, the first
// frame that is the driver's or the program's own; the frames of the libraries
// between (the C and C++ libraries, a compressor, the sanitizer's stand-ins for
// the C library's functions) allocate on their caller's behalf. A driver may
// allocate through them; the driver may also call the program back (a debug
// callback), whose blocks are the program's, the driver's frames below them
// notwithstanding. The fast unwinder finds the allocator's caller even in
// code without frame pointers; past a C library function that allocates inside
// (asprintf) it may find nothing more, and the stack is walked live. What the
// sanitizer takes at the start of a thread it runs for someone else counts.
bool fromGraphicsDriver(const volatile void* block) {
  void* trace[8] = {};
  int thread = 0;
  const size_t n = __asan_get_alloc_stack(const_cast<void*>(block), trace, 8, &thread);
  for (size_t i = 1; i < n; ++i) {
    Module module;
    if (!trace[i] || !findModule(trace[i], module)) break;
    if (module.owner == Owner::Driver) return true;
    if (!module.program || namedByTheProgram(trace[i])) continue;
    return onADriversThread();
  }
  if (onADriversThread()) return true;
  return ownerBehindTheCLibrary() == Owner::Driver;
}

void onMalloc(const volatile void* block, size_t) {
  if (!t_walking && !fromGraphicsDriver(block)) counted();
}
void onFree(const volatile void*) {}
// Installed before main, so every test sees the hook in place.
[[maybe_unused]] const int g_hooked = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
[[gnu::constructor]] void prepare() {
  warmTheUnwinder();
}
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
// the graphics driver's code asks for itself, or asks the C library for, is
// not counted; here the driver is told by the allocation's caller, and past
// the C library by the live stack.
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
  warmTheUnwinder();
}

// The last module an allocation came from on this thread, with whose it is:
// most allocations come from the module of the one before.
thread_local Module t_lastCaller;

bool calledFromGraphicsDriver(const void* caller) noexcept {
  if (!g_lookupReady.load(std::memory_order_relaxed) || caller == nullptr) return false;
  Module& last = t_lastCaller;
  if (!(caller >= last.start && caller < last.end) && !findModule(caller, last)) return false;
  if (last.owner == Owner::Driver || onADriversThread()) return true;
  return last.owner == Owner::CLibrary && ownerBehindTheCLibrary() == Owner::Driver;
}

void countedFrom(const void* caller) noexcept {
  if (!t_walking && !calledFromGraphicsDriver(caller)) counted();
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
