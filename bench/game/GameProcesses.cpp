#include "GameProcesses.h"

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace gamebench {

// A field of /proc/self/status (in kB for a size: "VmHWM", "RssAnon"), or -1.
long statusValue(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') return std::atol(line.c_str() + n + 1);
  return -1;
}

// Peak resident memory of this process so far, in kB.
long peakRssKb() { return statusValue("VmHWM"); }

// What the C library allocator's callers hold, every thread's arena and the
// blocks it maps on its own summed, in kB: every module's blocks, the graphics
// driver's included.
long heapInUseKb() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

namespace {
// The software GL driver's variable for the number of its rasteriser threads.
constexpr const char* kRasteriserThreadsVar = "LP_NUM_THREADS";
}  // namespace

// Runs this binary again with the child variable set to mode (and, when
// serialGl, the GL driver rasterising on the thread that draws); returns its
// wall time in seconds and what it printed, or a negative time on failure,
// with how it ended in *ending.
double runChild(const char* mode, std::string* output, std::string* ending, bool serialGl) {
  // Everything the child needs is made before the fork: between fork and exec
  // a child of a threaded process may only make async-signal-safe calls.
  const std::string childVar = std::string(kChildVar) + "=" + mode;
  const std::string threadsVar = std::string(kRasteriserThreadsVar) + "=0";
  auto named = [](const char* entry, const char* name) {
    const size_t n = std::strlen(name);
    return std::strncmp(entry, name, n) == 0 && entry[n] == '=';
  };
  std::vector<char*> env;
  for (char** e = environ; *e; ++e)
    if (!named(*e, kChildVar) && !(serialGl && named(*e, kRasteriserThreadsVar))) env.push_back(*e);
  env.push_back(const_cast<char*>(childVar.c_str()));
  if (serialGl) env.push_back(const_cast<char*>(threadsVar.c_str()));
  env.push_back(nullptr);
  char name[] = "game_bench";
  char* argv[] = {name, nullptr};
  auto failed = [ending](std::string what) {
    if (ending) *ending = std::move(what);
    return -1.0;
  };
  int fds[2];
  if (pipe(fds) != 0) return failed(std::string("no pipe: ") + std::strerror(errno));
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return failed(std::string("no fork: ") + std::strerror(errno));
  }
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    execve("/proc/self/exe", argv, env.data());
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (output) *output = out;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return seconds;
  if (WIFSIGNALED(status)) return failed(std::string("the child was killed by ") + strsignal(WTERMSIG(status)));
  return failed("the child exited with " + std::to_string(WEXITSTATUS(status)));
}

// The value printed after "key=" at the start of a line by a child (the
// last such line), or -1. A key that ends another ("peak_kb" in
// "heap_peak_kb") is not it.
double childValue(const std::string& out, const std::string& key) {
  const std::string line = key + "=";
  for (size_t at = out.rfind(line); at != std::string::npos; at = at ? out.rfind(line, at - 1) : std::string::npos)
    if (at == 0 || out[at - 1] == '\n') return std::atof(out.c_str() + at + line.size());
  return -1;
}

namespace {
uint32_t bigEndian32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
}  // namespace

// Images: width x height x 4 bytes (the IHDR of each PNG). Sound effects are
// decoded whole to 16-bit PCM: samples (the last Ogg page's granule position)
// x channels (the Vorbis identification header) x 2 bytes. Music streams and
// every other file count with their size on disk.
double decodedAssetsBytes() {
  namespace fs = std::filesystem;
  double total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(DD_GAME_ASSET_DIR)) {
    if (!entry.is_regular_file()) continue;
    const fs::path& path = entry.path();
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string ext = path.extension().string();
    const bool sfx = path.string().find("/sfx/") != std::string::npos;
    if (ext == ".png" && bytes.size() >= 24 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
      total += 4.0 * bigEndian32(bytes.data() + 16) * bigEndian32(bytes.data() + 20);
    } else if (ext == ".ogg" && sfx && bytes.size() > 40 && std::memcmp(bytes.data() + 29, "vorbis", 6) == 0) {
      const int channels = bytes[39];
      int64_t granule = 0;
      for (size_t i = bytes.size() - 27; i-- > 0;)
        if (std::memcmp(bytes.data() + i, "OggS", 4) == 0) {
          std::memcpy(&granule, bytes.data() + i + 6, sizeof granule);  // little-endian
          break;
        }
      total += 2.0 * static_cast<double>(granule) * channels;
    } else {
      total += static_cast<double>(bytes.size());
    }
  }
  return total;
}

// The memory a child printed, in MB: every reading is a size, and one that is
// missing or not above 0 was not made. Returns false, with the child's
// output in *why, when one is.
bool childMemory(const std::string& out, const char* const (&keys)[4], double (&mb)[4], std::string* why) {
  for (size_t i = 0; i < 4; ++i) {
    mb[i] = childValue(out, keys[i]) / 1024;
    if (!(mb[i] > 0)) {
      std::string said = out;
      std::replace(said.begin(), said.end(), '\n', ' ');
      *why = std::string("no reading of ") + keys[i] + ": " + said;
      return false;
    }
  }
  return true;
}

}  // namespace gamebench
