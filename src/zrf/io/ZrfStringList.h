#pragma once
// A cursor over a list of string elements: each readString returns the element at
// elementAddress and advances; writeString stores one there and advances.

#include "zrf/io/ZrfListBase.h"
#include <string>

namespace zrf::io {

class ZrfStringList final : public ZrfListBase {
  DD_OBJECT(ZrfStringList)

 public:
  explicit ZrfStringList(ZrfIO& store);

  const std::string& readString() {
    const std::string& v = store_->readString(elementAddress);
    advance();
    return v;
  }
  void writeString(const std::string& value) {
    store_->writeString(elementAddress, value);
    advance();
  }
};

}  // namespace zrf::io
