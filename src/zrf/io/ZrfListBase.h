#pragma once
// Base of the list cursors: points at one stored list at a time (length,
// element typecode, elements back to back) and walks its elements in order
// from elementAddress. Re-pointed with setAddress, never re-created. The
// stride always comes from the list's stored element type. Refers to its
// element type; holds its store like every cursor.

#include <cstdint>

#include "zrf/core/ZrfObject.h"

namespace zrf::core {
class ZrfType;
}

namespace zrf::io {

class ZrfListBase : public core::ZrfObject {
  DD_OBJECT(ZrfListBase)

 public:
  ZrfListBase(ZrfIO& store, const core::ZrfType* type);

  // Reads the list head at address on a reader (0: the empty list). Refuses a
  // length that is negative or that the data cannot hold: "Can't read zrf.
  // Bad count at <address>: <length>".
  void setAddress(int32_t address) override {
    if (address == 0 && store_->readsLists()) {
      address_ = 0;
      _length = 0;
      elementAddress = 0;
      elementSize = 0;
      type = nullptr;
      return;
    }
    pointAt(address);
  }
  int32_t length() const noexcept { return _length; }
  const core::ZrfType* getType() const noexcept { return type; }
  int32_t getElementSize() const noexcept { return elementSize; }
  // Writer side: allocates a list of n elements of the cursor's type and
  // positions the cursor at its first element; returns its address.
  int32_t allocateNew(int32_t n);

  // Address of the next element; callers may set it (element k lies at
  // getAddress() + 8 + k * getElementSize()). A walk does not stop at length.
  int64_t elementAddress = 0;

 protected:
  void advance() noexcept { elementAddress += elementSize; }
  // setAddress for a list head in the data, or on a writer.
  void pointAt(int32_t address);

  const core::ZrfType* type = nullptr;
  int32_t elementSize = 0;
  int32_t _length = 0;
};

}  // namespace zrf::io
