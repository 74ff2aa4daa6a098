/*
 * The constructor's sink appends each trace to two parallel vectors, so equal indexes describe the
 * same trace.
 */
#pragma once
// Collects the trace lines raised while it lives, with their positions.

#include <string>
#include <vector>

#include "core/Trace.h"

namespace engine_test {

class TraceCapture {
 public:
  TraceCapture() {
    core::setTraceEnabled(true);
    core::setTraceSink([this](const std::string& text, const core::TracePos& pos) {
      lines.push_back(text);
      positions.push_back(pos);
    });
  }
  // Replaces the sink because the old one holds this and would dangle; tracing itself stays
  // enabled.
  ~TraceCapture() { core::setTraceSink({}); }
  // A copy's destructor would clear the sink still feeding the original.
  TraceCapture(const TraceCapture&) = delete;
  TraceCapture& operator=(const TraceCapture&) = delete;

  bool has(const std::string& line) const {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }

  std::vector<std::string> lines;
  std::vector<core::TracePos> positions;
};

}  // namespace engine_test
