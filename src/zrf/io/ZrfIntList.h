#pragma once
// A cursor over a list of integer elements: each readInt returns the element at
// elementAddress and advances; writeInt stores one there and advances.

#include "zrf/io/ZrfListBase.h"

namespace zrf::io {

class ZrfIntList final : public ZrfListBase {
  DD_OBJECT(ZrfIntList)

 public:
  explicit ZrfIntList(ZrfIO& store);

  int32_t readInt() {
    int32_t v = store_->readInt(elementAddress);
    advance();
    return v;
  }
  void writeInt(int32_t value) {
    store_->writeInt(elementAddress, value);
    advance();
  }
};

}  // namespace zrf::io
