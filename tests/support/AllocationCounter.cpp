#include "support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <malloc.h>

#include <cstdlib>
#include <new>

#include "support/GraphicsDriverModules.h"
#include "support/UnderSanitizer.h"

namespace {
std::atomic<uint64_t> g_allocations{0};
void counted() noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
}

// The counted blocks that live, by address, with their sizes, once
// trackLiveBytes() was called: an open-addressed table in memory mapped
// straight from the system (an allocation here would come back into the
// counter), behind a spin lock, grown to twice its size whenever it is half
// full. A free looks its block up: a block not in it (the driver's, or one made
// before the tracking began) changes nothing.
class LiveBlocks {
 public:
  void start() noexcept { tracking_.store(true, std::memory_order_release); }
  bool on() const noexcept { return tracking_.load(std::memory_order_acquire); }
  uint64_t bytes() const noexcept { return bytes_.load(std::memory_order_relaxed); }

  void add(const void* block, std::size_t size) noexcept {
    if (!block || !on()) return;
    Locked lock(busy_);
    if ((count_ + 1) * 2 > capacity_ && !grow()) return;  // no memory left to keep it in: not kept
    if (put(table_, capacity_, {reinterpret_cast<uintptr_t>(block), size})) ++count_;
    bytes_.fetch_add(size, std::memory_order_relaxed);
  }

  // The size of the block let go of, or 0 when it was not kept.
  std::size_t remove(const void* block) noexcept {
    if (!block || !on()) return 0;
    Locked lock(busy_);
    if (capacity_ == 0) return 0;
    const uintptr_t key = reinterpret_cast<uintptr_t>(block);
    std::size_t i = slot(key, capacity_);
    while (table_[i].key != 0 && table_[i].key != key) i = (i + 1) & (capacity_ - 1);
    if (table_[i].key == 0) return 0;
    const std::size_t size = table_[i].size;
    bytes_.fetch_sub(size, std::memory_order_relaxed);
    --count_;
    // Backward-shift deletion: the entries after it that probed past this slot
    // move up, so that a lookup never stops short at the hole.
    std::size_t hole = i;
    for (std::size_t j = (i + 1) & (capacity_ - 1); table_[j].key != 0; j = (j + 1) & (capacity_ - 1)) {
      const std::size_t home = slot(table_[j].key, capacity_);
      if (((j - home) & (capacity_ - 1)) >= ((j - hole) & (capacity_ - 1))) {
        table_[hole] = table_[j];
        hole = j;
      }
    }
    table_[hole] = Entry{};
    return size;
  }

 private:
  struct Entry {
    uintptr_t key = 0;
    std::size_t size = 0;
  };
  struct Locked {
    explicit Locked(std::atomic_flag& f) : flag(f) {
      while (flag.test_and_set(std::memory_order_acquire)) {
      }
    }
    ~Locked() { flag.clear(std::memory_order_release); }
    std::atomic_flag& flag;
  };

  static std::size_t slot(uintptr_t key, std::size_t capacity) noexcept {
    return static_cast<std::size_t>((key >> 4) * 0x9E3779B97F4A7C15ull) & (capacity - 1);
  }
  // Whether the key was new (a block of an address freed without our seeing it,
  // by the C library's own free, is replaced).
  static bool put(Entry* table, std::size_t capacity, Entry e) noexcept {
    std::size_t i = slot(e.key, capacity);
    while (table[i].key != 0 && table[i].key != e.key) i = (i + 1) & (capacity - 1);
    const bool fresh = table[i].key == 0;
    table[i] = e;
    return fresh;
  }
  bool grow() noexcept;

  std::atomic<bool> tracking_{false};
  std::atomic<uint64_t> bytes_{0};
  std::atomic_flag busy_ = ATOMIC_FLAG_INIT;
  Entry* table_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t count_ = 0;
};
}  // namespace

#include <sys/mman.h>

namespace {
bool LiveBlocks::grow() noexcept {
  const std::size_t capacity = capacity_ ? capacity_ * 2 : std::size_t{1} << 16;
  void* memory = mmap(nullptr, capacity * sizeof(Entry), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return false;
  auto* table = static_cast<Entry*>(memory);  // zeroed by the system
  for (std::size_t i = 0; i < capacity_; ++i)
    if (table_[i].key != 0) put(table, capacity, table_[i]);
  if (table_) munmap(table_, capacity_ * sizeof(Entry));
  table_ = table;
  capacity_ = capacity;
  return true;
}

LiveBlocks g_live;
}  // namespace

uint64_t testsupport::allocations() noexcept {
  return g_allocations.load(std::memory_order_relaxed);
}

void testsupport::trackLiveBytes() noexcept {
  g_live.start();
}

uint64_t testsupport::liveBytes() noexcept {
  return g_live.bytes();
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

void onMalloc(const volatile void* block, size_t size) {
  if (!t_walking && !fromGraphicsDriver(block)) {
    counted();
    g_live.add(const_cast<const void*>(block), size);
  }
}
void onFree(const volatile void* block) {
  g_live.remove(const_cast<const void*>(block));
}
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

// Whether the block asked for is counted (and counts it).
bool countedFrom(const void* caller) noexcept {
  if (t_walking || calledFromGraphicsDriver(caller)) return false;
  counted();
  return true;
}

// realloc's block, the old one let go of first (another thread may be handed its
// address at once) and kept again when the C library could not move it.
void* reallocated(bool isCounted, void* p, std::size_t n) noexcept {
  const std::size_t was = g_live.remove(p);
  void* q = __libc_realloc(p, n);
  if (q == nullptr && n != 0 && was != 0) g_live.add(p, was);
  if (q != nullptr && isCounted && g_live.on()) g_live.add(q, malloc_usable_size(q));
  return q;
}

// A block made for a counted call, kept with its size while tracking.
void* kept(bool isCounted, void* block) noexcept {
  if (isCounted && block && g_live.on()) g_live.add(block, malloc_usable_size(block));
  return block;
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
  const bool c = countedFrom(__builtin_return_address(0));
  return kept(c, __libc_malloc(n));
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  const bool c = countedFrom(__builtin_return_address(0));
  return kept(c, __libc_calloc(count, size));
}
void* realloc(void* p, std::size_t n) noexcept {
  // Shrinking to nothing frees; anything else may be a new block.
  const bool c = (p == nullptr || n != 0) && countedFrom(__builtin_return_address(0));
  return reallocated(c, p, n);
}
void* reallocarray(void* p, std::size_t count, std::size_t size) noexcept {
  std::size_t n = 0;
  if (__builtin_mul_overflow(count, size, &n)) {
    errno = ENOMEM;
    return nullptr;
  }
  const bool c = (p == nullptr || n != 0) && countedFrom(__builtin_return_address(0));
  return reallocated(c, p, n);
}
void free(void* p) noexcept {
  g_live.remove(p);
  __libc_free(p);
}
void* aligned_alloc(std::size_t align, std::size_t n) noexcept {
  const bool c = countedFrom(__builtin_return_address(0));
  return kept(c, __libc_memalign(align, n));
}
void* memalign(std::size_t align, std::size_t n) noexcept {
  const bool c = countedFrom(__builtin_return_address(0));
  return kept(c, __libc_memalign(align, n));
}
int posix_memalign(void** out, std::size_t align, std::size_t n) noexcept {
  // A power of two and a multiple of the size of a pointer, or EINVAL.
  if (align % sizeof(void*) != 0 || (align & (align - 1)) != 0) return EINVAL;
  const bool c = countedFrom(__builtin_return_address(0));
  void* p = kept(c, __libc_memalign(align, n));
  if (p == nullptr) return ENOMEM;
  *out = p;
  return 0;
}
void* valloc(std::size_t n) noexcept {
  const bool c = countedFrom(__builtin_return_address(0));
  return kept(c, __libc_valloc(n));
}
void* pvalloc(std::size_t n) noexcept {
  const bool c = countedFrom(__builtin_return_address(0));
  return kept(c, __libc_pvalloc(n));
}
}

#define DD_COUNTED(caller) countedFrom(caller)
// free, replaced above, lets go of a kept block.
#define DD_RELEASE(p) std::free(p)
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
#define DD_COUNTED(caller) ((void)(caller), counted(), true)
#define DD_RELEASE(p) (g_live.remove(p), std::free(p))
#endif

namespace {
void* allocate(std::size_t n, const void* caller) {
  const bool c = DD_COUNTED(caller);
  if (void* p = rawAllocate(n ? n : 1)) {
    if (c && g_live.on()) g_live.add(p, malloc_usable_size(p));
    return p;
  }
  throw std::bad_alloc();
}
void* allocateAligned(std::size_t n, std::align_val_t a, const void* caller) {
  const bool c = DD_COUNTED(caller);
  const auto align = static_cast<std::size_t>(a);
  if (void* p = rawAllocateAligned(align, n ? n : align)) {
    if (c && g_live.on()) g_live.add(p, malloc_usable_size(p));
    return p;
  }
  throw std::bad_alloc();
}
void release(void* p) noexcept {
  DD_RELEASE(p);
}
}  // namespace
#undef DD_COUNTED
#undef DD_RELEASE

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
  release(p);
}
void operator delete[](void* p) noexcept {
  release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  release(p);
}
#endif
