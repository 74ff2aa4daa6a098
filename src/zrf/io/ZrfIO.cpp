/*
 * Holds the cold side of the store: reads that miss the inline range test, and the raising of
 * errors. An inline read gets back either a value or a marker (a sentinel, a null pointer) and
 * raises only afterwards, through a call that never returns.
 */
#include "zrf/io/ZrfIO.h"

#include <exception>

#include "core/ClassBuilder.h"
#include "zrf/ZrfError.h"

namespace zrf::io {

namespace {
// Filled by keepCaught, emptied by raiseCaught; a second error kept before that replaces the
// first.
thread_local std::exception_ptr caught;
}

int64_t ZrfIO::readIntOutside(int64_t address) const noexcept {
  if (!hasData_) return kNoData;
  if (refusesPastEnd_) return kPastEnd;
  uint32_t v = 0;
  for (int64_t i = 0; i < 4; ++i) {
    // Wraps like the 32-bit address sums of the format; a position outside
    // the data (negative ones included) reads as 0.
    uint64_t a = static_cast<uint64_t>(address + i);
    // With 6 bytes of data, address 4 gives bytes 4 and 5 as the high half and zeros as the low
    // half.
    v = (v << 8) | (a < bytes_.size() ? bytes_[a] : 0u);
  }
  // An int32_t result can never equal a sentinel, since both lie below INT32_MIN.
  return static_cast<int32_t>(v);
}

void ZrfIO::raiseNoData() {
  throw ZrfError("Can't read zrf. No data.");
}

void ZrfIO::raiseOutside(int64_t sentinel, int64_t address) const {
  if (sentinel == kNoData) raiseNoData();
  raisePastEnd(address);
}

void ZrfIO::raisePastEnd(int64_t address) const {
  throw ZrfError("Can't read zrf. Read past the end of the data at " + std::to_string(address) +
                 ": the file holds " + std::to_string(bytes_.size()) + " bytes");
}

const std::string* ZrfIO::tryReadString(int64_t address) const noexcept {
  try {
    return &readString(address);
  } catch (...) {
    keepCaught();
    return nullptr;
  }
}

void ZrfIO::keepCaught() noexcept {
  caught = std::current_exception();
}

void ZrfIO::raiseCaught() {
  std::exception_ptr e = std::move(caught);
  // A moved-from exception_ptr need not be null, so it is cleared explicitly.
  caught = nullptr;
  if (!e) throw ZrfError("Can't read zrf. The error was lost.");
  std::rethrow_exception(e);
}

DD_DEFINE_CLASS(ZrfIO, "zrf.io.ZrfIO")

void ZrfIO::registerClass() {
  ::core::ClassBuilder<ZrfIO>(staticClass())
      .method("readBool", &ZrfIO::readBool)
      .method("readInt", &ZrfIO::readInt)
      .method("readFloat", &ZrfIO::readFloat)
      .method("readString", &ZrfIO::readString)
      .method("isReader", &ZrfIO::isReader)
      .method("isWriter", &ZrfIO::isWriter);
}

}  // namespace zrf::io
