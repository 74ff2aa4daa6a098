/*
 * Filters messages by a process-wide level, then hands them to the installed sink or, without one,
 * to standard error.
 */
#include "platform/sys/Log.h"

#include <cstdio>

namespace platform {

namespace {
int g_level = LogWarning;
void (*g_sink)(int, const std::string&) = nullptr;
const char* levelName(int level) {
  switch (level) {
    case LogError: return "error";
    case LogWarning: return "warning";
    case LogInfo: return "info";
    case LogDebug: return "debug";
    default: return "verbose";
  }
}
}  // namespace

void log(int level, const std::string& text) {
  // With the default level of 2, a warning (2) passes and an info line (3) is dropped; levels of 0
  // or less are never written.
  if (level <= LogNone || level > g_level) return;
  if (g_sink) {
    g_sink(level, text);
    return;
  }
  std::fprintf(stderr, "[platform %s] %s\n", levelName(level), text.c_str());
}

namespace sys {
// Clamped to 0..5, so -1 becomes 0 and 9 becomes 5.
void setLogLevel(int level) { g_level = level < 0 ? 0 : (level > 5 ? 5 : level); }
int logLevel() { return g_level; }
void setLogSink(void (*sink)(int, const std::string&)) { g_sink = sink; }
}  // namespace sys

}  // namespace platform
