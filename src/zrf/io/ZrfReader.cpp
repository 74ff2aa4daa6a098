/*
 * Loads a data file and answers reads of its strings, types and root. readData checks the header,
 * builds the string and type tables aside, and only then installs them and publishes them to the
 * inline lookups of ZrfIO. The types come either from the typedef set or, with
 * readStoredTypeInformation, from the file's own type table; in the second case
 * reconfigureComposition can move the fields of a composed type to their stored places. canRead
 * tests a header alone and leaves the reader without data.
 */
#include "zrf/io/ZrfReader.h"

#include <fstream>

#include "core/ClassBuilder.h"
#include "zrf/ZrfError.h"
#include "zrf/core/ComposedType.h"
#include "zrf/core/ZrfTypedefSet.h"
#include "zrf/core/ZrfTypes.h"
#include "zrf/core/header/ZrfFieldInfo.h"
#include "zrf/core/header/ZrfHeader.h"
#include "zrf/core/header/ZrfTypeInfo.h"
#include "zrf/core/reflect/SubstituteType.h"

namespace zrf::io {

using core::header::ZrfHeader;

namespace {
// canRead and canReadFile look at no more than this; readData insists on it only where reads past
// the end are refused.
constexpr int32_t kHeaderSize = 24;
}

ZrfReader::ZrfReader(const core::ZrfTypedefSet& typedefSet, bool readStoredTypeInformation,
                     bool initStringList)
    : ZrfIO(true),
      typedefSet_(typedefSet),
      readStoredTypeInformation_(readStoredTypeInformation),
      initStringList_(initStringList),
      header_(::core::make<ZrfHeader>(*this, core::ZrfObject::Borrowed{})) {
  // The base class starts with true; until readData has bytes, reads must raise instead of giving
  // zeros.
  hasData_ = false;
  core::ZrfTypedefSet::basicTypes();
  // Placed once: the cursor keeps an address, not a pointer into the bytes, so it serves each
  // later readData and canRead.
  header_->setAddress(0);
}

ZrfReader::~ZrfReader() = default;

// A damaged count of the string table, the type table or a field list is
// refused here: the tables are sized from it before any entry is read, so a
// count in the billions would ask for that many entries at once, and a
// negative one would size them below zero.
int32_t ZrfReader::checkedCount(int64_t address, int64_t elementSize) const {
  // Bounds the count by the size of the file, not by where the table lies: in 100 bytes, 25
  // entries of 4 bytes pass and 26 are refused.
  int32_t n = readInt(address);
  if (n < 0 || static_cast<uint64_t>(n) * static_cast<uint64_t>(elementSize) > bytes_.size())
    throw ZrfError("Can't read zrf. Bad count at " + std::to_string(address) + ": " + std::to_string(n));
  return n;
}

void ZrfReader::readData(std::vector<uint8_t> bytes) {
  // Withdrawn before the bytes change, or the inline lookups would answer indexes of the new file
  // from the old tables. They are published again at the end.
  stringsReady(nullptr, 0);
  typesReady(nullptr, 0);
  bytes_ = std::move(bytes);
  // The move changed the buffer, and the inline reads work on a raw pointer to it.
  bytesChanged();
  hasData_ = true;
  // The version and the hash read as the format gives them even on a reader
  // that refuses reads past the end: an empty file stays a wrong version.
  const bool refusesPastEnd = refusesPastEnd_;
  refusesPastEnd_ = false;
  const int32_t version = header_->getVersion(), hash = header_->getTypeTableHash();
  refusesPastEnd_ = refusesPastEnd;
  if (version != 1) throw ZrfError("Can't read zrf. Wrong version.");
  if (hash != typedefSet_.getHash()) throw ZrfError("Can't read zrf. Wrong typedef info.");
  // Comes after the version and hash tests, so a short file gets here only if both matched with
  // its missing bytes read as 0.
  if (refusesPastEnd_ && bytes_.size() < static_cast<size_t>(kHeaderSize))
    throw ZrfError("Can't read zrf. End of file: the file holds " + std::to_string(bytes_.size()) +
                   " bytes, the header needs " + std::to_string(kHeaderSize));

  // Build the new tables aside, so a refused file leaves the old ones whole.
  int32_t stringTableAddress = header_->getStringTablePointer();
  int32_t n = checkedCount(stringTableAddress, 4);
  // From here the member holds the new address, which decodeString reads through, and the local
  // holds the old one, which the catch blocks below put back.
  std::swap(stringTableAddress_, stringTableAddress);
  std::vector<std::string> strings(n);
  std::vector<uint8_t> decoded(n, 0);
  try {
    // Decoding everything now refuses a file with a damaged string at load; otherwise stringAt
    // decodes each string on its first use and raises then.
    if (initStringList_)
      for (int32_t i = 0; i < n; ++i) {
        strings[i] = decodeString(i);
        decoded[i] = 1;
      }
  } catch (...) {
    stringTableAddress_ = stringTableAddress;
    throw;
  }

  std::vector<const core::ZrfType*> table;
  std::unordered_map<std::string, const core::ZrfType*> byName;
  if (!readStoredTypeInformation_) {
    table.assign(typedefSet_.getTypes().size(), nullptr);
    // Typecodes index the table directly, so those of the set must lie in 0 .. count-1; a code
    // without a type would stay null.
    for (const core::ZrfType* t : typedefSet_.getTypes()) table[typedefSet_.getTypecode(*t)] = t;
  } else {
    try {
      readStoredTypes(table, byName);
    } catch (...) {
      stringTableAddress_ = stringTableAddress;
      throw;
    }
  }
  if (refusesPastEnd_) {
    try {
      checkTablesAndRootInside(n, table);
    } catch (...) {
      stringTableAddress_ = stringTableAddress;
      throw;
    }
  }
  // All checks are done: the new tables replace the old ones from here on.
  stringTable_ = std::move(strings);
  decoded_ = std::move(decoded);
  // Published only if every string is decoded, because the inline lookup does not consult
  // decoded_. The pointer is taken after the move, from the vector that keeps the strings.
  if (initStringList_) stringsReady(stringTable_.data(), static_cast<uint32_t>(stringTable_.size()));
  typeTable_ = std::move(table);
  typesReady(typeTable_.data(), static_cast<uint32_t>(typeTable_.size()));
  // Without stored types the map is absent, which makes reconfigureComposition do nothing.
  if (readStoredTypeInformation_)
    subTypeMap_ = std::move(byName);
  else
    subTypeMap_.reset();
}

void ZrfReader::checkTablesAndRootInside(int32_t stringCount,
                                         const std::vector<const core::ZrfType*>& table) const {
  auto pastEnd = [this](const std::string& what, int64_t address) {
    return ZrfError("Can't read zrf. " + what + " at " + std::to_string(address) +
                    " runs past the end of the data: the file holds " + std::to_string(bytes_.size()) + " bytes");
  };
  // The offsets start behind the 4-byte count: 3 strings need 12 bytes from the table's address +
  // 4.
  if (!holds(static_cast<int64_t>(stringTableAddress_) + 4, 4 * static_cast<int64_t>(stringCount)))
    throw pastEnd("The string table", stringTableAddress_);
  // The root is a dynamic value in the header: typecode first, payload 4 bytes later.
  const int64_t rootAt = header_->getAddress() + static_cast<int64_t>(core::header::ZrfHeader::root->getAddress());
  const int32_t code = readInt(rootAt);
  const int32_t payload = readInt(rootAt + 4);
  const core::ZrfType* type =
      code >= 0 && static_cast<size_t>(code) < table.size() ? table[static_cast<size_t>(code)] : nullptr;
  // A root of another kind, or of no type, is the root reader's to refuse.
  if (dynamic_cast<const core::ComposedType*>(type)) {
    // A negative payload fails too: as an unsigned number it lies far beyond the size.
    if (!holds(payload, type->getSize())) throw pastEnd("The root record", payload);
  } else if (type == core::ZrfTypes::LIST && payload != 0) {
    const int32_t length = readInt(payload);
    const int32_t elementCode = readInt(static_cast<int64_t>(payload) + 4);
    const core::ZrfType* element = elementCode >= 0 && static_cast<size_t>(elementCode) < table.size()
                                       ? table[static_cast<size_t>(elementCode)]
                                       : nullptr;
    // A negative length or an unknown element type is passed over here; a list cursor raises its
    // own error for either when it is pointed at the list.
    if (element && length >= 0 &&
        !holds(static_cast<int64_t>(payload) + 8, static_cast<int64_t>(length) * element->getSize()))
      throw pastEnd("The root list", payload);
  }
}

void ZrfReader::readStoredTypes(std::vector<const core::ZrfType*>& table,
                                std::unordered_map<std::string, const core::ZrfType*>& byName) {
  using core::header::ZrfFieldInfo;
  using core::header::ZrfTypeInfo;
  using core::reflect::SubstituteField;
  using core::reflect::SubstituteType;
  int32_t tablePointer = header_->getTypeTablePointer();
  if (tablePointer == 0) throw ZrfError("Can't read zrf. Missing required type information.");
  int32_t n = checkedCount(tablePointer, 4);
  auto typeInfo = ::core::make<ZrfTypeInfo>(*this, core::ZrfObject::Borrowed{});
  auto fieldInfo = ::core::make<ZrfFieldInfo>(*this, core::ZrfObject::Borrowed{});
  // Strings of the new table are read through it while the old stays intact.
  std::vector<std::unique_ptr<SubstituteType>> made;
  for (int32_t i = 0; i < n; ++i) {
    // Entry i follows the count: with the table at 100, entry 0 is read at 104 and entry 2 at 112.
    // Each entry is the address of a type record.
    typeInfo->setAddress(readInt(static_cast<int64_t>(tablePointer) + 4 * (static_cast<int64_t>(i) + 1)));
    // Takes the index and decodes it from the bytes, since readString would still look in the
    // previous file's strings.
    std::string name =
        decodeString(readInt(static_cast<int64_t>(typeInfo->getAddress()) + ZrfTypeInfo::name->getAddress()));
    std::string parent = decodeString(
        readInt(static_cast<int64_t>(typeInfo->getAddress()) + ZrfTypeInfo::parent->getAddress()));
    int32_t size = typeInfo->getSize();
    // Sizes serve as strides, and a negative one would make a list cursor step backwards.
    if (size < 0)
      throw ZrfError(
          "Can't read zrf. Bad count at " +
          std::to_string(static_cast<int64_t>(typeInfo->getAddress()) + ZrfTypeInfo::size->getAddress()) +
          ": " + std::to_string(size));
    int32_t fieldsPointer = typeInfo->getFieldsPointer();
    std::vector<std::unique_ptr<SubstituteField>> fields;
    // Address 0 means a type without a field list.
    if (fieldsPointer != 0) {
      int32_t m = checkedCount(fieldsPointer, ZrfFieldInfo::ZRF_FIELD_INFO->getSize());
      for (int32_t j = 0; j < m; ++j) {
        // Field records lie back to back behind their count, 12 bytes each: with the list at 200,
        // field 2 is at 200 + 4 + 24 = 228.
        fieldInfo->setAddress(
            static_cast<int32_t>(static_cast<int64_t>(fieldsPointer) + 4 + 12 * static_cast<int64_t>(j)));
        int64_t at = fieldInfo->getAddress();
        fields.push_back(std::make_unique<SubstituteField>(
            decodeString(readInt(at + ZrfFieldInfo::name->getAddress())),
            decodeString(readInt(at + ZrfFieldInfo::type->getAddress())), fieldInfo->getFieldAddress()));
      }
    }
    // A name that ZrfTypes knows keeps its shared type object, because types are compared by
    // identity, as checkTablesAndRootInside does with LIST.
    const core::ZrfType* entry = core::ZrfTypes::byName(name);
    if (!entry) {
      made.push_back(std::make_unique<SubstituteType>(name, parent, std::move(fields), size));
      entry = made.back().get();
    }
    // The position in the table is the typecode, so every entry adds exactly one element, in file
    // order. For a repeated name the table keeps both entries, while byName keeps the later one.
    table.push_back(entry);
    byName[name] = entry;
  }
  // Needs the complete map: a type may name one that comes later in the table.
  for (auto& t : made) t->mapTypes(byName);
  // Only the owning pointers move, so the raw pointers in table and byName stay valid. Types of
  // earlier files are kept, as cursors may still refer to them.
  for (auto& t : made) substituteTypes_.push_back(std::move(t));
}

std::string ZrfReader::decodeString(int32_t i) const {
  // The count is read from the bytes, not taken from stringTable_, which during readData still
  // belongs to the previous file. A negative count would turn huge as an unsigned number and let
  // any index pass, hence the last test.
  if (i < 0 || static_cast<uint64_t>(i) >= static_cast<uint64_t>(readInt(stringTableAddress_)) ||
      readInt(stringTableAddress_) < 0)
    throw ZrfError("Can't read zrf. String index out of range: " + std::to_string(i));
  // With the table at 40, the entry of string 3 is at 40 + 4 + 12 = 56. It holds the absolute
  // address of the string's length, and the characters follow that.
  int32_t o = readInt(static_cast<int64_t>(stringTableAddress_) + 4 + 4 * static_cast<int64_t>(i));
  int32_t length = readInt(o);
  int64_t start = static_cast<int64_t>(o) + 4;
  // A string at 100 with length 20 covers 104 to 123, so the file must hold at least 124 bytes.
  if (o < 0 || length < 0 || static_cast<uint64_t>(start) + static_cast<uint64_t>(length) > bytes_.size())
    throw ZrfError("Can't read zrf. String outside the data: " + std::to_string(i));
  return std::string(reinterpret_cast<const char*>(bytes_.data()) + start, static_cast<size_t>(length));
}

const std::string& ZrfReader::stringAt(int32_t i) const {
  if (i < 0 || static_cast<size_t>(i) >= stringTable_.size())
    throw ZrfError("Can't read zrf. String index out of range: " + std::to_string(i));
  // A first use fills both tables although the method is const. The flag is set last, so a string
  // that fails to decode is tried again at the next call.
  if (!decoded_[i]) {
    stringTable_[i] = decodeString(i);
    decoded_[i] = 1;
  }
  // The reference stays good until a later readData replaces the table, which is not resized in
  // between.
  return stringTable_[i];
}

const std::string& ZrfReader::readString(int64_t address) const {
  checkData();
  return stringAt(readInt(address));
}

const core::ZrfType& ZrfReader::readTypecode(int64_t address) const {
  checkData();
  int32_t t = readInt(address);
  // A null entry is a code within the table that names no type; it is refused like one outside.
  if (t < 0 || static_cast<size_t>(t) >= typeTable_.size() || !typeTable_[t])
    throw ZrfError("Can't read zrf. Typecode out of range: " + std::to_string(t));
  return *typeTable_[t];
}

::core::Dynamic ZrfReader::getRoot() {
  checkData();
  return header_->getRoot();
}

std::optional<std::string> ZrfReader::canRead(const std::vector<uint8_t>* bytes) {
  if (!bytes) return "Missing header";
  // The test borrows the store itself, so a file loaded before is given up, whatever the result.
  // Only the null argument above leaves it in place.
  stringsReady(nullptr, 0);
  typesReady(nullptr, 0);
  std::optional<std::string> message;
  if (bytes->size() < static_cast<size_t>(kHeaderSize)) message = "Missing header";
  bytes_.assign(bytes->begin(), bytes->begin() + std::min<size_t>(bytes->size(), kHeaderSize));
  bytesChanged();
  hasData_ = true;
  // Short bytes read as zeros here whatever the reader refuses: this never raises.
  const bool refusesPastEnd = refusesPastEnd_;
  refusesPastEnd_ = false;
  int32_t version = header_->getVersion();
  // Each failing test replaces the message before it, so the last mismatch is reported: a wrong
  // version with a wrong hash gives "Mismatched typetable".
  if (version != 1) message = "Mismatched version -- " + std::to_string(version);
  if (header_->getTypeTableHash() != typedefSet_.getHash()) message = "Mismatched typetable";
  if (readStoredTypeInformation_ && header_->getTypeTablePointer() == 0)
    message = "Missing required type information";
  refusesPastEnd_ = refusesPastEnd;
  // The copied header must not pass for a loaded file: reads raise "No data" until the next
  // readData.
  bytes_.clear();
  bytesChanged();
  hasData_ = false;
  return message;
}

std::optional<std::string> ZrfReader::canReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ZrfError("Can't read zrf. Can't open " + path);
  std::vector<uint8_t> head(kHeaderSize);
  in.read(reinterpret_cast<char*>(head.data()), kHeaderSize);
  // A file too short to hold a header is the file layer's end of file, not
  // a header mismatch: canRead of those bytes would name a wrong version.
  if (in.gcount() < kHeaderSize)
    throw ZrfError("Can't read zrf. End of file: " + path + " holds " + std::to_string(in.gcount()) +
                   " bytes, the header needs " + std::to_string(kHeaderSize));
  return canRead(&head);
}

void ZrfReader::reconfigureComposition(core::ComposedType& type) {
  if (!subTypeMap_) return;
  auto it = subTypeMap_->find(type.getName());
  if (it == subTypeMap_->end()) return;
  // The entry may be of another kind, which has no fields to match.
  auto* stored = dynamic_cast<const core::ComposedType*>(it->second);
  if (!stored) return;
  std::unordered_map<std::string, const core::ZrfField*> storedFields;
  for (const core::ZrfField* f : stored->getFields()) storedFields[f->getName()] = f;
  // Fields are matched by name. One at 8 whose stored namesake is at 12 moves to 12; one that the
  // file does not know keeps its address.
  for (core::ZrfField* f : type.getFields()) {
    auto s = storedFields.find(f->getName());
    if (s == storedFields.end() || f->address_ == s->second->getAddress()) continue;
    f->address_ = s->second->getAddress();
    // Set only when an address really changed; a type whose layout already agrees is left as it
    // was. The change is made in the type object itself, so it holds for all its users.
    type.fieldsMoved_ = true;
  }
}

// ZrfIO demands the write operations of every store; here they raise whatever the arguments, and
// the loaded bytes stay unchanged.
void ZrfReader::writeInt(int64_t, int32_t) {
  throw ZrfError("Can't write on an ZRF reader");
}
void ZrfReader::writeBool(int64_t, bool) {
  throw ZrfError("Can't write on an ZRF reader");
}
void ZrfReader::writeFloat(int64_t, double) {
  throw ZrfError("Can't write on an ZRF reader");
}
void ZrfReader::writeString(int64_t, const std::string&) {
  throw ZrfError("Can't write on an ZRF reader");
}
void ZrfReader::writeTypecode(int64_t, const core::ZrfType&) {
  throw ZrfError("Can't write on an ZRF reader");
}
int32_t ZrfReader::allocate(int32_t) {
  throw ZrfError("Can't allocate on an ZRF reader");
}

DD_DEFINE_CLASS(ZrfReader, "zrf.io.ZrfReader")

void ZrfReader::registerClass() {
  ::core::ClassBuilder<ZrfReader>(staticClass()).parent<ZrfIO>().method("getRoot", &ZrfReader::getRoot);
}

}  // namespace zrf::io
