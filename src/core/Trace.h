#pragma once
// The one trace logger. Every message carries where it was raised: source file,
// line, class (dotted) and method. The sink is replaceable (tests capture it);
// release mode turns tracing off.
//
//   DD_TRACE("Layer " + name + " does not exist. Assuming top layer");

#include <functional>
#include <string>
#include <string_view>

namespace core {

struct TracePos {
  std::string file;       // file name without folders or extension ("Engine")
  int line = 0;
  std::string className;  // dotted ("com.tessary.Engine")
  std::string method;
};

using TraceSink = std::function<void(const std::string& text, const TracePos& pos)>;

void trace(const std::string& text, const TracePos& pos);
bool traceEnabled() noexcept;
void setTraceEnabled(bool enabled) noexcept;
// Replaces the sink; an empty function restores the default (standard output,
// "<file>:<line>: <text>").
void setTraceSink(TraceSink sink);

// Builds a position from the compiler's view of the current function.
TracePos tracePos(const char* file, int line, const char* prettyFunction, const char* function);

}  // namespace core

#define DD_TRACE(text)                                                                      \
  do {                                                                                      \
    if (::core::traceEnabled())                                                             \
      ::core::trace((text), ::core::tracePos(__FILE__, __LINE__, __PRETTY_FUNCTION__, __func__)); \
  } while (0)
