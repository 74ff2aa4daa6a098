#pragma once
// A cursor over a list of boolean elements: each readBool returns the element at
// elementAddress and advances; writeBool stores one there and advances.

#include "zrf/io/ZrfListBase.h"

namespace zrf::io {

class ZrfBoolList final : public ZrfListBase {
  DD_OBJECT(ZrfBoolList)

 public:
  explicit ZrfBoolList(ZrfIO& store);

  bool readBool() {
    bool v = store_->readBool(elementAddress);
    advance();
    return v;
  }
  void writeBool(bool value) {
    store_->writeBool(elementAddress, value);
    advance();
  }
};

}  // namespace zrf::io
