/*
 * Delivers messages to a replaceable sink or, when none is set, to standard output, and builds the
 * position sent with each. DD_TRACE tests the flag before its text is evaluated, then tracePos
 * cuts down the file path and signature and trace() delivers both. Flag and sink are process-wide
 * and changed without locking.
 */
#include "core/Trace.h"

#include <cstdio>

namespace core {

namespace {
bool gEnabled = true;

// Built on first use, so a sink can be set even during another file's static initialization.
TraceSink& sink() {
  static TraceSink s;
  return s;
}

// "void com::tessary::Engine::begin(int)" -> "com.tessary.Engine"
std::string classOf(std::string_view pretty) {
  size_t paren = pretty.find('(');
  if (paren == std::string_view::npos) return {};
  std::string_view head = pretty.substr(0, paren);
  // The qualified name starts after the last blank outside template brackets.
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < head.size(); ++i) {
    char c = head[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    // In "std::map<int, int> a::B::f" the blank at 13 has depth 1 and is passed over; the one at
    // 18 sets start to 19.
    if (c == ' ' && depth == 0) start = i + 1;
  }
  std::string_view qualified = head.substr(start);
  size_t last = qualified.rfind("::");
  if (last == std::string_view::npos) return {};
  std::string out;
  for (std::string_view rest = qualified.substr(0, last); !rest.empty();) {
    size_t sep = rest.find("::");
    out.append(rest.substr(0, sep));
    if (sep == std::string_view::npos) break;
    out.push_back('.');
    rest.remove_prefix(sep + 2);
  }
  return out;
}

std::string baseName(std::string_view path) {
  size_t slash = path.find_last_of('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  size_t dot = path.rfind('.');
  // With dot > 0 a name such as ".cfg" stays whole instead of becoming empty.
  if (dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
  return std::string(path);
}
}  // namespace

bool traceEnabled() noexcept { return gEnabled; }
void setTraceEnabled(bool enabled) noexcept { gEnabled = enabled; }
void setTraceSink(TraceSink s) { sink() = std::move(s); }

TracePos tracePos(const char* file, int line, const char* prettyFunction, const char* function) {
  return TracePos{baseName(file), line, classOf(prettyFunction), function};
}

void trace(const std::string& text, const TracePos& pos) {
  if (!gEnabled) return;
  if (sink()) {
    sink()(text, pos);
    return;
  }
  std::printf("%s:%d: %s\n", pos.file.c_str(), pos.line, text.c_str());
  std::fflush(stdout);
}

}  // namespace core
