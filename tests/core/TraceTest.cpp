/*
 * Checks that a traced line reaches the sink with its text and source position, and does not while
 * tracing is disabled.
 */
#include <gtest/gtest.h>

#include "core/Trace.h"

namespace outer::inner {
struct Reporter {
  void report() { DD_TRACE("Assuming top layer"); }
};
}  // namespace outer::inner

namespace {

TEST(Trace, CarriesFileLineClassAndMethodAndCanBeSilenced) {
  std::vector<std::pair<std::string, core::TracePos>> got;
  core::setTraceSink([&](const std::string& text, const core::TracePos& pos) { got.emplace_back(text, pos); });
  outer::inner::Reporter().report();
  // The sink is still set here, so the second report is held back by this switch alone. Both the
  // switch and the sink outlast the test, so they are put back before the checks.
  core::setTraceEnabled(false);
  outer::inner::Reporter().report();
  core::setTraceEnabled(true);
  core::setTraceSink(nullptr);

  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].first, "Assuming top layer");
  EXPECT_EQ(got[0].second.file, "TraceTest");
  EXPECT_EQ(got[0].second.className, "outer.inner.Reporter");
  EXPECT_EQ(got[0].second.method, "report");
  EXPECT_GT(got[0].second.line, 0);
}

}  // namespace
