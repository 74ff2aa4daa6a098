// The soak: loops the play-through and prints its samples. At each title
// visit, 1 s after the title loads: the live-object count and the registry
// sizes; every 60 s of run time: the resident memory. Exits non-zero when a
// bound breaks:
// - the registry sizes are equal at every title visit;
// - no object count after the second visit is over 1 % above the second's,
//   and the last is at most the highest of the second to fourth;
// - on the real clock, the mean of the last five memory samples is at most
//   5 % above the mean of the first five after the first loop, and no sample
//   is 10 % above that mean.
//
//   dd_soak [--minutes N] [--loops N] [--manual]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "Playthrough.h"
#include "platform/text/StatsOverlay.h"

namespace {

struct Sample {
  int32_t loop;
  playthrough::Run::Registries r;
};

double mean(const std::vector<double>& v, size_t from, size_t n) {
  return std::accumulate(v.begin() + from, v.begin() + from + n, 0.0) / n;
}

}  // namespace

int main(int argc, char** argv) {
  double minutes = 30;
  int loopsWanted = 0;
  bool manual = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--minutes") && i + 1 < argc) minutes = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--loops") && i + 1 < argc) loopsWanted = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--manual")) manual = true;
  }
  playthrough::Options options;
  options.manualClock = manual;
  options.check = false;
  playthrough::Run run(options);

  std::vector<Sample> titles;
  run.onTitle = [&](int32_t loop) {
    titles.push_back({loop, run.registries()});
    const auto& r = titles.back().r;
    std::printf("title %d: objects %lld actors %zu behaviours %zu tasks %zu listeners %zu\n", loop,
                static_cast<long long>(r.objects), r.actors, r.behaviors, r.tasks, r.listeners);
    std::fflush(stdout);
  };

  std::vector<double> memory;
  size_t firstLoopSamples = 0;
  const auto start = std::chrono::steady_clock::now();
  auto last = start;
  auto elapsedMinutes = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60;
  };
  while (loopsWanted ? run.loops() < loopsWanted : elapsedMinutes() < minutes) {
    const playthrough::Outcome o = run.loop();
    if (!o.empty()) {
      std::printf("soak: the run broke off: %s\n", o.c_str());
      return 1;
    }
    if (run.loops() == 1) firstLoopSamples = memory.size();
    if (!manual && std::chrono::steady_clock::now() - last >= std::chrono::seconds(60)) {
      last = std::chrono::steady_clock::now();
      memory.push_back(platform::text::StatsOverlay::residentBytes());
      std::printf("memory at %.1f min: %.1f MiB\n", elapsedMinutes(), memory.back() / 1048576.0);
      std::fflush(stdout);
    }
  }

  bool ok = true;
  auto broken = [&](const std::string& what) {
    std::printf("soak: bound broken: %s\n", what.c_str());
    ok = false;
  };
  for (const Sample& s : titles) {
    const auto& a = s.r;
    const auto& b = titles.front().r;
    if (a.actors != b.actors || a.behaviors != b.behaviors || a.tasks != b.tasks || a.listeners != b.listeners)
      broken("the registry sizes at title visit " + std::to_string(s.loop) + " differ from the first");
  }
  if (titles.size() >= 2) {
    const double second = static_cast<double>(titles[1].r.objects);
    for (size_t i = 2; i < titles.size(); ++i)
      if (titles[i].r.objects > second * 1.01)
        broken("the object count at visit " + std::to_string(i) + " is over 1 % above the second visit's");
    if (titles.size() >= 4) {
      int64_t highest = 0;
      for (size_t i = 1; i < 4; ++i) highest = std::max(highest, titles[i].r.objects);
      if (titles.back().r.objects > highest) broken("the last object count is above the second to fourth");
    }
  }
  if (!manual && memory.size() >= firstLoopSamples + 10) {
    const double base = mean(memory, firstLoopSamples, 5);
    if (mean(memory, memory.size() - 5, 5) > base * 1.05) broken("resident memory rose over 5 %");
    for (double m : memory)
      if (m > base * 1.10) broken("a memory sample is 10 % above the start");
  }
  std::printf("soak: %d loops in %.1f minutes, %s\n", run.loops(), elapsedMinutes(), ok ? "bounds kept" : "FAILED");
  return ok ? 0 : 1;
}
