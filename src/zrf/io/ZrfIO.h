#pragma once
// The record store that every cursor reads and writes through: one data file
// held whole in memory, read at absolute byte addresses, big-endian. The
// scalar reads are inline with one range test; a read that reaches past
// either end takes each byte on its own, bytes outside the data reading 0.
// Strings, typecodes, writes and allocation belong to the implementation
// (ZrfReader, or the tools' ZrfWriter). Owns the bytes.
//
// Stores are shared by the cursors over them: create them with core::make.

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Object.h"

namespace zrf::core {
class ZrfType;
}

namespace zrf::io {

class ZrfIO : public ::core::Object {
  DD_OBJECT(ZrfIO)

 public:
  bool readBool(int64_t address) const {
    uint64_t a = static_cast<uint64_t>(address);
    if (a < bytes_.size()) return bytes_[a] != 0;
    return readBoolSlow();
  }
  int32_t readInt(int64_t address) const {
    uint64_t a = static_cast<uint64_t>(address);
    size_t n = bytes_.size();
    if (a < n && n - a >= 4) {
      const uint8_t* p = bytes_.data() + a;
      return static_cast<int32_t>((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) |
                                  uint32_t(p[3]));
    }
    return readIntSlow(address);
  }
  // The stored single-precision float, widened.
  double readFloat(int64_t address) const {
    return static_cast<double>(std::bit_cast<float>(static_cast<uint32_t>(readInt(address))));
  }

  // The text whose string-table index is the integer at address.
  virtual const std::string& readString(int64_t address) const = 0;
  virtual void writeInt(int64_t address, int32_t value) = 0;
  virtual void writeBool(int64_t address, bool value) = 0;
  // Stores the value as a single-precision float.
  virtual void writeFloat(int64_t address, double value) = 0;
  virtual void writeString(int64_t address, const std::string& value) = 0;
  virtual bool isReader() const = 0;
  virtual bool isWriter() const = 0;
  // Reserves size zeroed bytes and returns their address.
  virtual int32_t allocate(int32_t size) = 0;
  virtual void writeTypecode(int64_t address, const core::ZrfType& type) = 0;
  // The type whose typecode is the integer at address.
  virtual const core::ZrfType& readTypecode(int64_t address) const = 0;

  const std::vector<uint8_t>& bytes() const noexcept { return bytes_; }
  // Whether a list cursor reads its head from the store (a reader), rather
  // than being placed by allocateNew (a writer).
  bool readsLists() const noexcept { return readsLists_; }

 protected:
  explicit ZrfIO(bool readsLists) : readsLists_(readsLists) {}

  // Called when a read touches bytes outside the data; throws when there is
  // no data at all.
  virtual void checkData() const {}

  std::vector<uint8_t> bytes_;

 private:
  bool readBoolSlow() const;
  int32_t readIntSlow(int64_t address) const;

  bool readsLists_;
};

}  // namespace zrf::io
