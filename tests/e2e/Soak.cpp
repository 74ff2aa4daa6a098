// The soak: loops the play-through and prints its samples. At each title
// visit, 1 s after the title loads: the live-object count, the registry
// sizes, the collision points' free list, the voices' kept blocks and the
// physics' contacts of each kind (pooled, in the world, and made so far for
// the factories' reserves); every 60 s of run time (or --sample-seconds), on
// a thread of its own so that a long stage delays no sample: the resident
// memory (under the address sanitizer, the heap in use instead: see
// memorySample). Exits non-zero when a bound breaks:
// - the registry sizes are equal at every title visit;
// - the collision points' free list, the voices' kept blocks and the
//   contacts of each kind made for the reserves are as many at every visit
//   after the second as at the second. A point or a voice taken and never
//   given back leaves its free list one shorter. A contact lost between two
//   worlds does not show in the pools, which every new world tops up to its
//   reserve: it shows as one more made for the reserve (and one more live
//   object);
// - no object count after the second visit is over 1 % above the second's,
//   and the last is at most the highest of the second to fourth;
// - the mean of the last five memory samples is at most 5 % above the mean of
//   the first five after the first loop, and no sample is 10 % above that
//   mean.
// A bound the run was too short for is named as not run.
//
//   dd_soak [--minutes N] [--loops N] [--manual] [--check] [--sample-seconds S]
//
// --manual runs on the manual clock, --check with every stage's checks.

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "Playthrough.h"
#include "box2D/collision/shapes/B2Shape.h"
#include "box2D/dynamics/B2ContactManager.h"
#include "box2D/dynamics/B2Fixture.h"
#include "box2D/dynamics/B2World.h"
#include "box2D/dynamics/contacts/B2Contact.h"
#include "core/Ref.h"
#include "engine/DataLoadError.h"
#include "engine/Engine.h"
#include "models/actor/CollisionPoint.h"
#include "platform/media/Voice.h"
#include "platform/text/StatsOverlay.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DD_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(DD_SOAK_ASAN)
#define DD_SOAK_ASAN 1
#endif
#ifdef DD_SOAK_ASAN
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace {

using SoakClock = std::chrono::steady_clock;
using com::tessary::models::actor::CollisionPoint;

// The collision points' free list only grows, to the most points in use at
// once, and the run's timing decides when a new most comes: a point made for
// it in a late loop would read as a leak. Filled beyond any scene's need
// before the first loop, the list stays at its size.
constexpr int32_t kWarmCollisionPoints = 64;
// The voices' kept blocks likewise, filled before the first loop beyond what
// plays at once: a voice never given back then shortens the list at each
// visit, where a list that ran dry in every loop would read the same each time.
constexpr size_t kWarmVoices = 64;

// The physics' contact kinds, by the shape types of their two fixtures.
struct ContactKind {
  const char* name;
  int32_t type1, type2;
};
using box2D::collision::shapes::B2Shape;
constexpr ContactKind kContactKinds[] = {
    {"circle", B2Shape::e_circleShape, B2Shape::e_circleShape},
    {"polygon-circle", B2Shape::e_polygonShape, B2Shape::e_circleShape},
    {"polygon", B2Shape::e_polygonShape, B2Shape::e_polygonShape},
    {"edge-circle", B2Shape::e_edgeShape, B2Shape::e_circleShape},
    {"polygon-edge", B2Shape::e_polygonShape, B2Shape::e_edgeShape},
};
constexpr size_t kKinds = std::size(kContactKinds);

// What the run keeps for reuse: the collision points' free list, the voices'
// kept blocks, and of each contact kind the contacts in the world's pool,
// those in its world and those every factory so far made for its reserve.
struct Pools {
  size_t freePoints = 0;
  size_t keptVoices = 0;
  std::array<int32_t, kKinds> pooled{};
  std::array<int32_t, kKinds> live{};
  std::array<int64_t, kKinds> reserveMade{};
  bool world = false;

  bool sameHoldings(const Pools& o) const {
    return freePoints == o.freePoints && keptVoices == o.keptVoices && reserveMade == o.reserveMade &&
           world == o.world;
  }
};

size_t kindOf(int32_t a, int32_t b) {
  for (size_t k = 0; k < kKinds; ++k)
    if ((kContactKinds[k].type1 == a && kContactKinds[k].type2 == b) ||
        (kContactKinds[k].type1 == b && kContactKinds[k].type2 == a))
      return k;
  return kKinds;
}

Pools poolSample() {
  Pools p;
  p.freePoints = CollisionPoint::freedCollisionPoints ? CollisionPoint::freedCollisionPoints->size() : 0;
  p.keptVoices = platform::media::Voice::keptBlocks();
  using com::tessary::Engine;
  box2D::dynamics::B2World* world = Engine::engine ? Engine::engine->world.get() : nullptr;
  if (!world || !world->m_contactManager) return p;
  p.world = true;
  auto& factory = world->m_contactManager->m_contactFactory;
  for (size_t k = 0; k < kKinds; ++k) {
    p.pooled[k] = factory.getRegister(kContactKinds[k].type1, kContactKinds[k].type2).poolCount;
    p.reserveMade[k] = factory.reserveMade(kContactKinds[k].type1, kContactKinds[k].type2);
  }
  for (auto* c = world->getContactList(); c; c = c->getNext()) {
    if (!c->getFixtureA() || !c->getFixtureB()) continue;
    const size_t k = kindOf(c->getFixtureA()->getType(), c->getFixtureB()->getType());
    if (k < kKinds) ++p.live[k];
  }
  return p;
}

std::string describe(const Pools& p) {
  std::string s = "free collision points " + std::to_string(p.freePoints) + ", kept voices " +
                  std::to_string(p.keptVoices) + ", contacts pooled+live (made for the reserves)";
  if (!p.world) return s + " (no world)";
  for (size_t k = 0; k < kKinds; ++k)
    s += std::string(k ? "," : "") + " " + kContactKinds[k].name + " " + std::to_string(p.pooled[k]) + "+" +
         std::to_string(p.live[k]) + " (" + std::to_string(p.reserveMade[k]) + ")";
  return s;
}

struct TitleSample {
  int32_t visit;
  playthrough::Run::Registries r;
  Pools pools;
};

double meanOf(const std::vector<double>& v, size_t from, size_t n) {
  return std::accumulate(v.begin() + static_cast<std::ptrdiff_t>(from),
                         v.begin() + static_cast<std::ptrdiff_t>(from + n), 0.0) /
         static_cast<double>(n);
}

double minutesSince(SoakClock::time_point start) {
  return std::chrono::duration<double>(SoakClock::now() - start).count() / 60;
}

// Under the address sanitizer the resident size is mostly the sanitizer's own:
// its quarantine holds up to 256 MiB of freed blocks, filled and drained as
// the checked frames' captures come and go, and its shadow follows. What the
// program holds is then the allocator's live bytes, every malloc of the
// process (the graphics driver's too) included.
#ifdef DD_SOAK_ASAN
constexpr const char* kMemoryName = "heap in use";
double memorySample() { return static_cast<double>(__sanitizer_get_current_allocated_bytes()); }
#else
constexpr const char* kMemoryName = "resident memory";
double memorySample() { return platform::text::StatsOverlay::residentBytes(); }
#endif

// Printed beside each sample, to tell a rise of the resident size that the
// program's blocks make from one of the libraries' code (the file-backed
// part) or of what the allocator keeps unused: the heap in use and what the
// allocator holds from the system (every thread's arena summed, its mapped
// blocks included), and the file-backed resident part, in MiB.
std::string memoryParts() {
#ifdef DD_SOAK_ASAN
  return {};
#else
  const struct mallinfo2 m = mallinfo2();
  long fileKb = -1;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, "RssFile:", 8) == 0) fileKb = std::atol(line + 8);
    std::fclose(f);
  }
  char text[128];
  std::snprintf(text, sizeof text, " (heap in use %.1f MiB, allocator holds %.1f MiB, file-backed %.1f MiB)",
                static_cast<double>(m.uordblks + m.hblkhd) / 1048576.0,
                static_cast<double>(m.arena + m.hblkhd) / 1048576.0, static_cast<double>(fileKb) / 1024.0);
  return text;
#endif
}

// Samples the memory every interval from the start until stopped.
class MemorySampler {
 public:
  MemorySampler(SoakClock::time_point start, std::chrono::milliseconds interval)
      : start_(start), interval_(interval), thread_([this] { run(); }) {}
  ~MemorySampler() { stop(); }
  MemorySampler(const MemorySampler&) = delete;
  MemorySampler& operator=(const MemorySampler&) = delete;

  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  size_t count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return samples_.size();
  }
  std::vector<double> samples() {
    std::lock_guard<std::mutex> lock(mutex_);
    return samples_;
  }

 private:
  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (auto next = start_ + interval_;; next += interval_) {
      if (wake_.wait_until(lock, next, [this] { return stopped_; })) return;
      samples_.push_back(memorySample());
      std::printf("%s at %.1f min: %.1f MiB%s\n", kMemoryName, minutesSince(start_), samples_.back() / 1048576.0,
                  memoryParts().c_str());
      std::fflush(stdout);
    }
  }

  const SoakClock::time_point start_;
  const std::chrono::milliseconds interval_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopped_ = false;
  std::vector<double> samples_;
  std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
  double minutes = 30;
  int loopsWanted = 0;
  double sampleSeconds = 60;
  playthrough::Options options;
  options.manualClock = false;
  options.check = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--minutes") && i + 1 < argc) minutes = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--loops") && i + 1 < argc) loopsWanted = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--sample-seconds") && i + 1 < argc) sampleSeconds = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--manual")) options.manualClock = true;
    else if (!std::strcmp(argv[i], "--check")) options.check = true;
    else {
      std::fprintf(stderr, "dd_soak: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  if (!(sampleSeconds >= 0.1)) {
    std::fprintf(stderr, "dd_soak: --sample-seconds must be at least 0.1\n");
    return 2;
  }
  // A data file the start-up refuses ends the run with its name, not an abort.
  std::unique_ptr<playthrough::Run> started;
  try {
    started = std::make_unique<playthrough::Run>(options);
  } catch (const com::tessary::DataLoadError& e) {
    std::printf("soak: the run could not start: %s\n", e.describe().c_str());
    return 1;
  } catch (const std::exception& e) {
    std::printf("soak: the run could not start: %s\n", e.what());
    return 1;
  }
  playthrough::Run& run = *started;
  for (int32_t i = 0; i < kWarmCollisionPoints; ++i) CollisionPoint::free(core::make<CollisionPoint>().get());
  platform::media::Voice::reserve(kWarmVoices);

  std::vector<TitleSample> titles;
  // Visits are counted here: the run's loop count rises only once a loop's
  // title visit is over.
  run.onTitle = [&](int32_t) {
    titles.push_back({static_cast<int32_t>(titles.size()) + 1, run.registries(), poolSample()});
    const auto& r = titles.back().r;
    std::printf("title visit %d: objects %lld actors %zu behaviours %zu tasks %zu listeners %zu; %s\n",
                titles.back().visit, static_cast<long long>(r.objects), r.actors, r.behaviors, r.tasks,
                r.listeners, describe(titles.back().pools).c_str());
    std::fflush(stdout);
  };

  const auto start = SoakClock::now();
  MemorySampler sampler(start, std::chrono::milliseconds(static_cast<int64_t>(sampleSeconds * 1000)));
  size_t firstLoopSamples = 0;
  while (loopsWanted ? run.loops() < loopsWanted : minutesSince(start) < minutes) {
    const playthrough::Outcome o = run.loop();
    if (!o.empty()) {
      std::printf("soak: the run broke off: %s\n", o.c_str());
      return 1;
    }
    if (run.loops() == 1) firstLoopSamples = sampler.count();
  }
  sampler.stop();
  const std::vector<double> memory = sampler.samples();

  bool ok = true;
  auto broken = [&](const std::string& what) {
    std::printf("soak: bound broken: %s\n", what.c_str());
    ok = false;
  };
  auto notRun = [](const std::string& what) { std::printf("soak: the %s did not run\n", what.c_str()); };
  for (const TitleSample& s : titles) {
    const auto& a = s.r;
    const auto& b = titles.front().r;
    if (a.actors != b.actors || a.behaviors != b.behaviors || a.tasks != b.tasks || a.listeners != b.listeners)
      broken("the registry sizes at title visit " + std::to_string(s.visit) + " differ from the first");
  }
  if (titles.size() >= 2) {
    const double second = static_cast<double>(titles[1].r.objects);
    for (size_t i = 2; i < titles.size(); ++i)
      if (static_cast<double>(titles[i].r.objects) > second * 1.01)
        broken("the object count at visit " + std::to_string(i + 1) + " is over 1 % above the second visit's");
  }
  if (titles.size() >= 3) {
    for (size_t i = 2; i < titles.size(); ++i)
      if (!titles[i].pools.sameHoldings(titles[1].pools))
        broken("the free collision points, the kept voices or the contacts made for the reserves at title visit " +
               std::to_string(i + 1) +
               " differ from the second visit's (" + describe(titles[i].pools) + " against " +
               describe(titles[1].pools) + ")");
  } else {
    notRun("free-list, voice and contact-reserve bound (three title visits needed, " + std::to_string(titles.size()) +
           " made)");
  }
  if (titles.size() >= 4) {
    int64_t highest = 0;
    for (size_t i = 1; i < 4; ++i) highest = std::max(highest, titles[i].r.objects);
    if (titles.back().r.objects > highest) broken("the last object count is above the second to fourth");
  } else {
    notRun("object bound (four title visits needed, " + std::to_string(titles.size()) + " made)");
  }
  if (memory.size() >= firstLoopSamples + 10) {
    const double base = meanOf(memory, firstLoopSamples, 5);
    if (meanOf(memory, memory.size() - 5, 5) > base * 1.05) broken(std::string(kMemoryName) + " rose over 5 %");
    for (size_t i = 0; i < memory.size(); ++i)
      if (memory[i] > base * 1.10)
        broken("memory sample " + std::to_string(i + 1) + " is 10 % above the start");
  } else {
    notRun("memory bound (" + std::to_string(memory.size() - firstLoopSamples) +
           " samples after the first loop, 10 needed)");
  }
  std::printf("soak: %d loops in %.1f minutes, %zu memory samples, %s\n", run.loops(), minutesSince(start),
              memory.size(), ok ? "bounds kept" : "FAILED");
  return ok ? 0 : 1;
}
