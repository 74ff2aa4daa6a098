#pragma once
// Base of every record and list cursor: a store and the absolute byte address
// of one record (or list) in it. A view into the file's bytes, never a copy:
// re-point it with setAddress to read another record of its type.
// Holds its store by core::Ref, so a cursor kept anywhere keeps its file alive;
// the reader's own header and stored-type cursors only borrow it.

#include <cstdint>

#include "core/Object.h"
#include "core/Ref.h"
#include "zrf/io/ZrfIO.h"

namespace zrf::core {

class ComposedType;

class ZrfObject : public ::core::Object {
  DD_OBJECT(ZrfObject)

 public:
  struct Borrowed {};

  explicit ZrfObject(io::ZrfIO& store) : store_(&store), owner_(&store) {}
  // For cursors the store itself holds, which would otherwise keep it alive.
  ZrfObject(io::ZrfIO& store, Borrowed) : store_(&store) {}

  io::ZrfIO& getZrf() const noexcept { return *store_; }
  int32_t getAddress() const noexcept { return address_; }

  virtual void setAddress(int32_t address) { address_ = address; }
  // The record's type descriptor; a class that is not a record class throws
  // "Must override getZrfType in ZrfObject subclasses".
  virtual ComposedType& getZrfType() const;

 protected:
  io::ZrfIO* store_;
  int32_t address_ = 0;

 private:
  ::core::Ref<io::ZrfIO> owner_;
};

}  // namespace zrf::core
