#pragma once
// The record store that every cursor reads and writes through: one data file
// held whole in memory, read at absolute byte addresses, big-endian. The
// scalar reads are inline with one range test; a read that reaches past
// either end takes each byte on its own, bytes outside the data reading 0,
// unless the store refuses such reads (refusesPastEnd): they raise then.
// No call that an inline read makes on its way back to the caller can raise:
// errors leave through calls that never return, so that a loop of reads can
// keep its running values in registers across its rare out-of-line calls.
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
    if (a < size_) [[likely]]
      return data_[a] != 0;
    checkData();
    if (refusesPastEnd_) [[unlikely]]
      raisePastEnd(address);
    return false;
  }
  int32_t readInt(int64_t address) const {
    // One test: intEnd_ is size - 3, or 0 when no four bytes fit.
    uint64_t a = static_cast<uint64_t>(address);
    if (a < intEnd_) [[likely]]
      return readIntUnchecked(address);
    const int64_t v = readIntOutside(address);
    if (v < INT32_MIN) [[unlikely]]
      raiseOutside(v, address);
    return static_cast<int32_t>(v);
  }
  // The stored single-precision float, widened.
  double readFloat(int64_t address) const {
    return static_cast<double>(std::bit_cast<float>(static_cast<uint32_t>(readInt(address))));
  }

  // Whether the length bytes from address all lie inside the data. A record
  // getter tests its whole record once this way (one test that every getter
  // of the record repeats, so the compiler keeps one) and then takes its field
  // with the unchecked reads below.
  bool holds(int64_t address, int64_t length) const noexcept {
    uint64_t a = static_cast<uint64_t>(address);
    return a <= size_ && static_cast<uint64_t>(length) <= size_ - a;
  }
  // Reads of bytes that holds() has vouched for; no range test of their own.
  bool readBoolUnchecked(int64_t address) const noexcept { return data_[address] != 0; }
  int32_t readIntUnchecked(int64_t address) const noexcept {
    const uint8_t* p = data_ + address;
    return static_cast<int32_t>((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) |
                                uint32_t(p[3]));
  }
  double readFloatUnchecked(int64_t address) const noexcept {
    return static_cast<double>(std::bit_cast<float>(static_cast<uint32_t>(readIntUnchecked(address))));
  }
  // readStringCached whose index integer holds() has vouched for.
  const std::string& readStringUnchecked(int64_t address) const {
    auto i = static_cast<uint32_t>(readIntUnchecked(address));
    if (i < readyStrings_) [[likely]]
      return decodedStrings_[i];
    return readStringSlow(address);
  }
  // readString for an index the inline test did not take.
  const std::string& readStringSlow(int64_t address) const {
    if (const std::string* s = tryReadString(address)) [[likely]]
      return *s;
    raiseCaught();
  }

  // The text whose string-table index is the integer at address.
  virtual const std::string& readString(int64_t address) const = 0;
  // readString, inline when the store's whole string table is decoded (a
  // reader that decodes every string at once); the record getters use it.
  const std::string& readStringCached(int64_t address) const {
    auto i = static_cast<uint32_t>(readInt(address));
    if (i < readyStrings_) [[likely]]
      return decodedStrings_[i];
    return readStringSlow(address);
  }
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

  // The type of the typecode at an address that holds() has vouched for,
  // when the store has published its type table and the code names a type
  // of it; null otherwise (readTypecode then gives the type or raises).
  const core::ZrfType* knownTypecodeUnchecked(int64_t address) const noexcept {
    auto t = static_cast<uint32_t>(readIntUnchecked(address));
    return t < readyTypes_ ? knownTypes_[t] : nullptr;
  }

  const std::vector<uint8_t>& bytes() const noexcept { return bytes_; }

  // The way out of a cold path that must not raise: inside its catch block it
  // keeps the error (keepCaught), returns a failure, and the inline caller
  // raises the kept error again (raiseCaught). One error per thread.
  static void keepCaught() noexcept;
  [[noreturn, gnu::cold, gnu::noinline]] static void raiseCaught();
  // Whether a list cursor reads its head from the store (a reader), rather
  // than being placed by allocateNew (a writer).
  bool readsLists() const noexcept { return readsLists_; }
  // Whether a read that reaches past either end of the data raises "Can't
  // read zrf. Read past the end of the data at <address>: the file holds <n>
  // bytes" instead of reading zeros, and a list whose elements run past the
  // end is refused when a cursor is pointed at it.
  bool refusesPastEnd() const noexcept { return refusesPastEnd_; }

 protected:
  explicit ZrfIO(bool readsLists) : readsLists_(readsLists) {}

  // Raises "Can't read zrf. No data." on a store without data (hasData_).
  void checkData() const {
    if (!hasData_) [[unlikely]]
      raiseNoData();
  }
  // Call after every change of bytes_: the inline reads work on a view of it.
  void bytesChanged() noexcept {
    data_ = bytes_.data();
    size_ = bytes_.size();
    intEnd_ = size_ >= 4 ? size_ - 3 : 0;
  }

  // Declares strings 0 .. count-1 decoded in table (null, 0: none).
  void stringsReady(const std::string* table, uint32_t count) noexcept {
    decodedStrings_ = table;
    readyStrings_ = count;
  }

  // Declares table[0 .. count-1] the types of typecodes 0 .. count-1, a
  // null entry naming none (null, 0: no table).
  void typesReady(const core::ZrfType* const* table, uint32_t count) noexcept {
    knownTypes_ = table;
    readyTypes_ = count;
  }

  [[noreturn, gnu::cold, gnu::noinline]] void raisePastEnd(int64_t address) const;

  std::vector<uint8_t> bytes_;
  // Whether the store holds a file; a read from a store without one raises.
  bool hasData_ = true;
  bool refusesPastEnd_ = false;

 private:
  // The four bytes from address, some outside the data; kNoData on a store
  // without data, kPastEnd on one that refuses reads past the end. Pure: it
  // changes nothing, so the values that the inline reads loaded stay valid
  // across it (the next field's read need not reload them).
  static constexpr int64_t kNoData = INT64_MIN;
  static constexpr int64_t kPastEnd = INT64_MIN + 1;
  [[gnu::pure, gnu::cold, gnu::noinline]] int64_t readIntOutside(int64_t address) const noexcept;
  [[noreturn, gnu::cold, gnu::noinline]] static void raiseNoData();
  // Raises the error that readIntOutside's sentinel stands for.
  [[noreturn, gnu::cold, gnu::noinline]] void raiseOutside(int64_t sentinel, int64_t address) const;
  // readString that keeps its error instead of raising it: null then.
  [[gnu::cold, gnu::noinline]] const std::string* tryReadString(int64_t address) const noexcept;

  bool readsLists_;
  const uint8_t* data_ = nullptr;
  uint64_t size_ = 0;
  uint64_t intEnd_ = 0;
  const std::string* decodedStrings_ = nullptr;
  uint32_t readyStrings_ = 0;
  const core::ZrfType* const* knownTypes_ = nullptr;
  uint32_t readyTypes_ = 0;
};

}  // namespace zrf::io
