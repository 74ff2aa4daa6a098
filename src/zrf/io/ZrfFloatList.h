#pragma once
// A cursor over a list of float elements: each readFloat returns the element at
// elementAddress and advances; writeFloat stores one there and advances.

#include "zrf/io/ZrfListBase.h"

namespace zrf::io {

class ZrfFloatList final : public ZrfListBase {
  DD_OBJECT(ZrfFloatList)

 public:
  explicit ZrfFloatList(ZrfIO& store);

  double readFloat() {
    double v = store_->readFloat(elementAddress);
    advance();
    return v;
  }
  void writeFloat(double value) {
    store_->writeFloat(elementAddress, value);
    advance();
  }
};

}  // namespace zrf::io
