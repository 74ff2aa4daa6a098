#include "zrf/io/ZrfIO.h"

#include "core/ClassBuilder.h"

namespace zrf::io {

bool ZrfIO::readBoolSlow() const {
  checkData();
  return false;
}

int32_t ZrfIO::readIntSlow(int64_t address) const {
  checkData();
  uint32_t v = 0;
  for (int64_t i = 0; i < 4; ++i) {
    // Wraps like the 32-bit address sums of the format; a position outside
    // the data (negative ones included) reads as 0.
    uint64_t a = static_cast<uint64_t>(address + i);
    v = (v << 8) | (a < bytes_.size() ? bytes_[a] : 0u);
  }
  return static_cast<int32_t>(v);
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
