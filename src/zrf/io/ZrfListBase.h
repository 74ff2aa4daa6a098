#pragma once
// Base of the list cursors: points at one stored list at a time (length,
// element typecode, elements back to back) and walks its elements in order
// from elementAddress. Re-pointed with setAddress, never re-created. The
// stride always comes from the list's stored element type. Refers to its
// element type; holds its store like every cursor.

#include <algorithm>
#include <cstdint>

#include "zrf/core/ZrfObject.h"
#include "zrf/core/ZrfType.h"

namespace zrf::io {

class ZrfListBase : public core::ZrfObject {
  DD_OBJECT(ZrfListBase)

 public:
  ZrfListBase(ZrfIO& store, const core::ZrfType* type);

  // Reads the list head at address on a reader (0: the empty list). Refuses a
  // length that is negative or that the data cannot hold: "Can't read zrf.
  // Bad count at <address>: <length>"; on a store that refuses reads past the
  // end, also a list whose elements run past it. A head inside the data
  // whose typecode the store's published type table names and whose count
  // fits is read here; any other goes to pointAt, which gives the same head
  // or raises (out of line, by a call that cannot raise).
  void setAddress(int32_t address) override {
    if (store_->readsLists()) [[likely]] {
      if (address == 0) {
        address_ = 0;
        _length = 0;
        elementAddress = 0;
        elementSize = 0;
        type = nullptr;
        return;
      }
      if (store_->holds(address, 8)) [[likely]] {
        const int32_t n = store_->readIntUnchecked(address);
        const core::ZrfType* stored = store_->knownTypecodeUnchecked(static_cast<int64_t>(address) + 4);
        if (stored && countFits(n, *stored) && elementsInside(address, n, *stored)) [[likely]] {
          address_ = address;
          _length = n;
          type = stored;
          elementSize = stored->getSize();
          elementAddress = static_cast<int64_t>(address) + 8;
          return;
        }
      }
    }
    if (!tryPointAt(address)) [[unlikely]]
      ZrfIO::raiseCaught();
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
  // setAddress for a head that the inline reads did not take, or on a
  // writer: the same reads through the store's own typecode lookup.
  void pointAt(int32_t address);
  // pointAt that keeps its error (ZrfIO::keepCaught) and returns false.
  [[gnu::cold, gnu::noinline]] bool tryPointAt(int32_t address) noexcept;
  // Whether the data can hold n elements of the type (each at least a byte).
  bool countFits(int32_t n, const core::ZrfType& t) const noexcept {
    const uint64_t stride = static_cast<uint64_t>(std::max<int32_t>(t.getSize(), 1));
    return n >= 0 && static_cast<uint64_t>(n) * stride <= store_->bytes().size();
  }

  // Whether the n elements of the list at address lie inside the data, or
  // the store reads zeros past its end (then they need not).
  bool elementsInside(int32_t address, int32_t n, const core::ZrfType& t) const noexcept {
    return !store_->refusesPastEnd() ||
           store_->holds(static_cast<int64_t>(address) + 8, static_cast<int64_t>(n) * t.getSize());
  }

  const core::ZrfType* type = nullptr;
  int32_t elementSize = 0;
  int32_t _length = 0;
};

}  // namespace zrf::io
