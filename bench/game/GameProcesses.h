#pragma once
// The game benchmark's own processes: this binary run again as a child with a
// mode of its own, what a child prints read back, and the memory figures of a
// process (its status fields, the heap in use) and of the packaged assets.

#include <string>

namespace gamebench {

// Set to a child's mode ("startup", "playthrough", "baseline") in its
// environment.
constexpr const char* kChildVar = "DD_GAME_BENCH_CHILD";

// A field of /proc/self/status (in kB for a size: "VmHWM", "RssAnon"), or -1.
long statusValue(const char* field);
// Peak resident memory of this process so far, in kB.
long peakRssKb();
// What the C library allocator's callers hold, every thread's arena and the
// blocks it maps on its own summed, in kB: every module's blocks, the graphics
// driver's included.
long heapInUseKb();

// Runs this binary again with the child variable set to mode (and, when
// serialGl, the GL driver rasterising on the thread that draws); returns its
// wall time in seconds and what it printed, or a negative time on failure,
// with how it ended in *ending.
double runChild(const char* mode, std::string* output, std::string* ending = nullptr, bool serialGl = false);
// The value printed after "key=" at the start of a line by a child (the
// last such line), or -1. A key that ends another ("peak_kb" in
// "heap_peak_kb") is not it.
double childValue(const std::string& out, const std::string& key);
// The memory a child printed, in MB: every reading is a size, and one that is
// missing or not above 0 was not made. Returns false, with the child's
// output in *why, when one is.
bool childMemory(const std::string& out, const char* const (&keys)[4], double (&mb)[4], std::string* why);

// The decoded size of the packaged assets, in bytes.
double decodedAssetsBytes();

}  // namespace gamebench
