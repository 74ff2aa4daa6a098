#pragma once
// The writing store of the data tools: builds one data file in memory. The
// first 24 bytes are the header; allocate appends zeroed bytes, writes must
// land inside what was allocated, texts are interned (the empty text is index
// 0, so a zeroed string field reads ""), and finish appends the string table
// (optionally a stored type table) and fills the header. Output depends only
// on the order of the calls. Refers to its typedef set; never linked into the
// game. Create it with core::make: cursors share it.
//
//   auto w = core::make<zrf::io::ZrfWriter>(Typedefs::get());
//   ZrfGame game(*w);
//   game.allocateNew();
//   ...
//   std::vector<uint8_t> bytes = w->finish(core::Dynamic(&game));

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Dynamic.h"
#include "zrf/io/ZrfIO.h"

namespace zrf::core {
class ZrfTypedefSet;
}

namespace zrf::io {

class ZrfWriter final : public ZrfIO {
  DD_OBJECT(ZrfWriter)

 public:
  // A stored type description, for files that carry their type table.
  struct StoredField {
    std::string name;
    std::string type;
    int32_t address;
  };
  struct StoredType {
    std::string name;
    std::string parent;
    int32_t size;
    std::vector<StoredField> fields;
  };

  explicit ZrfWriter(const core::ZrfTypedefSet& typedefSet);

  int32_t allocate(int32_t size) override;
  void writeInt(int64_t address, int32_t value) override;
  void writeBool(int64_t address, bool value) override;
  void writeFloat(int64_t address, double value) override;
  void writeString(int64_t address, const std::string& value) override;
  // Refuses a type outside the writer's typedef set, naming it.
  void writeTypecode(int64_t address, const core::ZrfType& type) override;
  const std::string& readString(int64_t address) const override;
  const core::ZrfType& readTypecode(int64_t address) const override;
  bool isReader() const override { return false; }
  bool isWriter() const override { return true; }

  // The string-table index of the text, adding it on first use.
  int32_t intern(const std::string& text);

  // Completes the file: the root value, the string table and the header.
  std::vector<uint8_t> finish(const ::core::Dynamic& root);
  // The same with a stored type table describing every record type of the
  // typedef set (basic types by name only).
  std::vector<uint8_t> finishWithTypeTable(const ::core::Dynamic& root);
  // The same with a stored type table as given (tests of schema substitution).
  std::vector<uint8_t> finishWithTypeTable(const ::core::Dynamic& root, const std::vector<StoredType>& types);

 private:
  void checkRange(int64_t address, int64_t size) const;
  int32_t writeTypeTable(const std::vector<StoredType>& types);
  std::vector<uint8_t> complete(const ::core::Dynamic& root, int32_t typeTablePointer);

  const core::ZrfTypedefSet& typedefSet_;
  std::vector<std::string> strings_;
  std::unordered_map<std::string, int32_t> index_;
  bool finished_ = false;
};

}  // namespace zrf::io
