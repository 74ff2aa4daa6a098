#pragma once
// Holds one data file in memory and answers typed reads at byte addresses:
// checks the header against its typedef set, prepares the string table
// (every string at once, or each on first use) and the type table (from the
// set, or from the file's stored type table), and hands out the root value.
// Every write or allocation raises. Owns the bytes, the tables and the types
// rebuilt from stored type information; refers to its typedef set, which
// must outlive it. Create it with core::make: cursors share it.
//
//   auto reader = core::make<ZrfReader>(Typedefs::get(), false, true);
//   reader->readData(std::move(bytes));
//   core::Dynamic root = reader->getRoot();

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Dynamic.h"
#include "core/Ref.h"
#include "zrf/io/ZrfIO.h"

namespace zrf::core {
class ComposedType;
class ZrfTypedefSet;
namespace header {
class ZrfHeader;
}
namespace reflect {
class SubstituteType;
}
}  // namespace zrf::core

namespace zrf::io {

class ZrfReader final : public ZrfIO {
  DD_OBJECT(ZrfReader)

 public:
  ZrfReader(const core::ZrfTypedefSet& typedefSet, bool readStoredTypeInformation, bool initStringList);
  ~ZrfReader() override;

  // Takes the file and prepares the tables; raises a ZrfError when the file
  // does not fit. The bytes stay even when a header check fails. On a reader
  // that refuses reads past the end, a file that holds less than its header,
  // or whose string table or root lies past its end, is refused here.
  void readData(std::vector<uint8_t> bytes);
  // For a loader that has the whole file: from here on every read past the
  // end of the data raises (refusesPastEnd) instead of reading zeros, so a
  // file cut short is refused where it is read rather than taken as records
  // of zeros. Off by default: the format reads zeros there.
  void setRefusesPastEnd(bool refuse) noexcept { refusesPastEnd_ = refuse; }
  // The header checks without raising: no value when the bytes would pass,
  // else the message of the last failing check. Leaves the reader without
  // data (a reader that had read its file needs readData again).
  std::optional<std::string> canRead(const std::vector<uint8_t>* bytes);
  // canRead of the first 24 bytes of the file at path. A file that cannot be
  // opened or holds fewer than 24 bytes raises a ZrfError instead.
  std::optional<std::string> canReadFile(const std::string& path);
  // Moves the own fields of the type to the offsets that the file's stored
  // type of the same name gives them, process-wide. Without stored type
  // information, or for a type the file does not describe, nothing changes;
  // a field the stored type lacks keeps its address.
  void reconfigureComposition(core::ComposedType& type);

  // The root value: a record cursor, a list cursor or a plain value.
  ::core::Dynamic getRoot();
  const std::vector<const core::ZrfType*>& getTypeTable() const noexcept { return typeTable_; }
  core::header::ZrfHeader& getHeader() const noexcept { return *header_; }

  // Valid until the next readData.
  const std::string& readString(int64_t address) const override;
  const core::ZrfType& readTypecode(int64_t address) const override;
  void writeInt(int64_t address, int32_t value) override;
  void writeBool(int64_t address, bool value) override;
  void writeFloat(int64_t address, double value) override;
  void writeString(int64_t address, const std::string& value) override;
  void writeTypecode(int64_t address, const core::ZrfType& type) override;
  int32_t allocate(int32_t size) override;
  bool isReader() const override { return true; }
  bool isWriter() const override { return false; }

 private:
  // The decoded string i of the current table, decoding it on first use.
  const std::string& stringAt(int32_t i) const;
  std::string decodeString(int32_t i) const;
  int32_t checkedCount(int64_t address, int64_t elementSize) const;
  // With refusesPastEnd: raises when the string table's entries or the root's
  // record or list head lie past the end of the data.
  void checkTablesAndRootInside(int32_t stringCount, const std::vector<const core::ZrfType*>& table) const;
  void readStoredTypes(std::vector<const core::ZrfType*>& table,
                       std::unordered_map<std::string, const core::ZrfType*>& byName);

  const core::ZrfTypedefSet& typedefSet_;
  bool readStoredTypeInformation_;
  bool initStringList_;
  int32_t stringTableAddress_ = 0;
  mutable std::vector<std::string> stringTable_;
  mutable std::vector<uint8_t> decoded_;
  std::vector<const core::ZrfType*> typeTable_;
  std::optional<std::unordered_map<std::string, const core::ZrfType*>> subTypeMap_;
  // Types rebuilt from stored type information; kept for the reader's life,
  // since cursors of an earlier readData may still refer to them.
  std::vector<std::unique_ptr<core::reflect::SubstituteType>> substituteTypes_;
  ::core::Ref<core::header::ZrfHeader> header_;
};

}  // namespace zrf::io
