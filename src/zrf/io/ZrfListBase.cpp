/*
 * Places list cursors: pointAt reads and checks a stored list head on a reader, allocateNew writes
 * a new head on a writer. Both leave elementAddress 8 bytes past the head's address, behind the
 * count and the typecode.
 */
#include "zrf/io/ZrfListBase.h"

#include <algorithm>

#include "core/ClassBuilder.h"
#include "zrf/ZrfError.h"
#include "zrf/core/ZrfType.h"

namespace zrf::io {

ZrfListBase::ZrfListBase(ZrfIO& store, const core::ZrfType* elementType) : core::ZrfObject(store) {
  if (elementType) {
    // Gives allocateNew its typecode and stride; with null it refuses to allocate.
    type = elementType;
    elementSize = elementType->getSize();
  }
}

void ZrfListBase::pointAt(int32_t address) {
  address_ = address;
  // On a writer only the address changes; length and elementAddress come from allocateNew.
  if (!store_->readsLists()) return;
  int32_t n = store_->readInt(address);
  const core::ZrfType& stored = store_->readTypecode(static_cast<int64_t>(address) + 4);
  // A type of size 0 counts as one byte; otherwise the product below would be 0 and let any count
  // pass.
  int64_t stride = std::max<int64_t>(stored.getSize(), 1);
  // A count of more elements than the file has bytes, or below 0, is damage:
  // where reads past the end give zeros, a walk over it would go through up
  // to two billion zero elements (a hang, or memory for each) instead of
  // failing.
  if (n < 0 || static_cast<uint64_t>(n) * static_cast<uint64_t>(stride) > store_->bytes().size())
    throw ZrfError("Can't read zrf. Bad count at " + std::to_string(address) + ": " + std::to_string(n));
  // The count test looks at the whole file, this one at what follows the head: in 100 bytes, a
  // list at 40 has room for 6 elements of 8 bytes, not 7.
  if (!elementsInside(address, n, stored))
    throw ZrfError("Can't read zrf. The list at " + std::to_string(address) +
                   " runs past the end of the data: the file holds " + std::to_string(store_->bytes().size()) +
                   " bytes");
  // Set together after both tests, so a refused list leaves the previous values here.
  _length = n;
  type = &stored;
  elementSize = stored.getSize();
  elementAddress = static_cast<int64_t>(address) + 8;
}

bool ZrfListBase::tryPointAt(int32_t address) noexcept {
  try {
    pointAt(address);
    return true;
  } catch (...) {
    ZrfIO::keepCaught();
    return false;
  }
}

int32_t ZrfListBase::allocateNew(int32_t n) {
  if (!store_->isWriter()) throw ZrfError("Can't allocate new objects when reading");
  if (!type) throw ZrfError("Can't allocate a list without an element type");
  if (n < 0) throw ZrfError("Can't allocate a list of " + std::to_string(n) + " elements");
  // Summed in 64 bits: 300,000,000 elements of 8 bytes give 2,400,000,008, which is refused below
  // but would wrap in 32 bits.
  int64_t bytes = 8 + static_cast<int64_t>(n) * elementSize;
  if (bytes > INT32_MAX) throw ZrfError("Can't allocate a list of " + std::to_string(n) + " elements");
  int32_t at = store_->allocate(static_cast<int32_t>(bytes));
  _length = n;
  address_ = at;
  store_->writeInt(at, n);
  store_->writeTypecode(static_cast<int64_t>(at) + 4, *type);
  elementAddress = static_cast<int64_t>(at) + 8;
  return at;
}

DD_DEFINE_CLASS(ZrfListBase, "zrf.io.ZrfListBase")

void ZrfListBase::registerClass() {
  ::core::ClassBuilder<ZrfListBase>(staticClass())
      .parent<core::ZrfObject>()
      .method("length", &ZrfListBase::length)
      .method("allocateNew", &ZrfListBase::allocateNew)
      .field("elementAddress", &ZrfListBase::elementAddress);
}

}  // namespace zrf::io
