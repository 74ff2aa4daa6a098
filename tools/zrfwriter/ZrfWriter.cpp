/*
 * Builds a data file in one growing byte buffer, where places are named by their byte offset from
 * the start. Callers allocate space and write values into it, while texts and types are stored as
 * indexes and typecodes rather than in place. Finishing runs in a fixed order: the optional type
 * table, the root value, the string table, then the header that points to them. The first two can
 * still add texts, so the string table has to come after them. Once finished, the writer refuses
 * further allocation and writing.
 */
#include "zrfwriter/ZrfWriter.h"

#include <bit>

#include "core/ClassBuilder.h"
#include "zrf/ZrfError.h"
#include "zrf/core/ComposedType.h"
#include "zrf/core/ZrfTypedefSet.h"
#include "zrf/core/header/ZrfFieldInfo.h"
#include "zrf/core/header/ZrfHeader.h"
#include "zrf/core/header/ZrfTypeInfo.h"
#include "zrf/io/ZrfDynamicHelper.h"

namespace zrf::io {

namespace {
// Four ints at 0, 4, 8 and 12, then the root value from byte 16.
constexpr int32_t kHeaderSize = 24;
}

ZrfWriter::ZrfWriter(const core::ZrfTypedefSet& typedefSet) : ZrfIO(false), typedefSet_(typedefSet) {
  core::ZrfTypedefSet::basicTypes();
  bytes_.assign(kHeaderSize, 0);
  bytesChanged();
  intern("");
}

// The sum is taken in 64 bits, so a large address cannot wrap round and pass. Header bytes pass
// too, since the constructor has already allocated them.
void ZrfWriter::checkRange(int64_t address, int64_t size) const {
  if (finished_) throw ZrfError("Can't write on a finished ZRF writer");
  if (address < 0 || address + size > static_cast<int64_t>(bytes_.size()))
    throw ZrfError("Can't write outside the allocated bytes at " + std::to_string(address));
}

int32_t ZrfWriter::allocate(int32_t size) {
  if (finished_) throw ZrfError("Can't write on a finished ZRF writer");
  // Keeps the total within INT32_MAX, because offsets are stored in the file as 32-bit ints. A
  // size of 0 is accepted and returns the current end.
  if (size < 0 || static_cast<int64_t>(bytes_.size()) + size > INT32_MAX)
    throw ZrfError("Can't allocate " + std::to_string(size) + " bytes");
  auto at = static_cast<int32_t>(bytes_.size());
  bytes_.resize(bytes_.size() + static_cast<size_t>(size), 0);
  // The resize may have moved the storage, so this has to follow every change of size.
  bytesChanged();
  return at;
}

void ZrfWriter::writeInt(int64_t address, int32_t value) {
  checkRange(address, 4);
  auto v = static_cast<uint32_t>(value);
  // Highest byte first: 24 is stored as 00 00 00 18.
  for (int i = 0; i < 4; ++i)
    bytes_[static_cast<size_t>(address) + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

void ZrfWriter::writeBool(int64_t address, bool value) {
  checkRange(address, 1);
  bytes_[static_cast<size_t>(address)] = value ? 1 : 0;
}

void ZrfWriter::writeFloat(int64_t address, double value) {
  // Narrows to single precision and stores its bit pattern, so 1.0 becomes 3F 80 00 00.
  writeInt(address, static_cast<int32_t>(std::bit_cast<uint32_t>(static_cast<float>(value))));
}

void ZrfWriter::writeString(int64_t address, const std::string& value) {
  // Checked before interning, so that a refused write leaves no stray text in the string table.
  checkRange(address, 4);
  writeInt(address, intern(value));
}

void ZrfWriter::writeTypecode(int64_t address, const core::ZrfType& type) {
  if (!typedefSet_.contains(type))
    throw ZrfError("Can't write the type " + type.getName() + ": it is not in the typedef set");
  writeInt(address, typedefSet_.getTypecode(type));
}

// The reference points into strings_, so interning a new text later can invalidate it.
const std::string& ZrfWriter::readString(int64_t address) const {
  int32_t i = readInt(address);
  if (i < 0 || static_cast<size_t>(i) >= strings_.size())
    throw ZrfError("Can't read zrf. String index out of range: " + std::to_string(i));
  return strings_[i];
}

const core::ZrfType& ZrfWriter::readTypecode(int64_t address) const {
  int32_t t = readInt(address);
  const core::ZrfType* type = typedefSet_.getType(t);
  if (!type) throw ZrfError("Can't read zrf. Typecode out of range: " + std::to_string(t));
  return *type;
}

int32_t ZrfWriter::intern(const std::string& text) {
  // The size before insertion is the new text's index: after the empty text at 0, the first new
  // text gets 1. A repeated text keeps its first index.
  auto [it, added] = index_.try_emplace(text, static_cast<int32_t>(strings_.size()));
  if (added) strings_.push_back(text);
  return it->second;
}

// Layout: a count, then one offset per type. Two cursors are reused for all entries, info moving
// to a fresh record for each type and field stepping through that type's list.
int32_t ZrfWriter::writeTypeTable(const std::vector<StoredType>& types) {
  using core::header::ZrfFieldInfo;
  using core::header::ZrfTypeInfo;
  int32_t table = allocate(4 + 4 * static_cast<int32_t>(types.size()));
  writeInt(table, static_cast<int32_t>(types.size()));
  auto info = ::core::make<ZrfTypeInfo>(*this, core::ZrfObject::Borrowed{});
  auto field = ::core::make<ZrfFieldInfo>(*this, core::ZrfObject::Borrowed{});
  for (size_t i = 0; i < types.size(); ++i) {
    const StoredType& t = types[i];
    info->allocateNew();
    writeInt(table + 4 + 4 * static_cast<int64_t>(i), info->getAddress());
    info->setName(t.name);
    info->setParent(t.parent);
    info->setSize(t.size);
    if (t.fields.empty()) continue;
    // A count followed by 12 bytes per field, so three fields take 40 bytes and the third starts
    // at list + 28.
    int32_t list = allocate(4 + 12 * static_cast<int32_t>(t.fields.size()));
    writeInt(list, static_cast<int32_t>(t.fields.size()));
    info->setFieldsPointer(list);
    for (size_t j = 0; j < t.fields.size(); ++j) {
      field->setAddress(list + 4 + 12 * static_cast<int32_t>(j));
      field->setName(t.fields[j].name);
      field->setType(t.fields[j].type);
      field->setFieldAddress(t.fields[j].address);
    }
  }
  return table;
}

std::vector<uint8_t> ZrfWriter::complete(const ::core::Dynamic& root, int32_t typeTablePointer) {
  ZrfDynamicHelper::writeDynamic(*this, 16, root);
  // Reserve the table, then the texts; interning ends here.
  int32_t count = static_cast<int32_t>(strings_.size());
  int32_t table = allocate(4 + 4 * count);
  writeInt(table, count);
  for (int32_t i = 0; i < count; ++i) {
    const std::string& s = strings_[i];
    // Keeps the int32 cast and the added length prefix below from overflowing.
    if (s.size() > static_cast<size_t>(INT32_MAX - 8)) throw ZrfError("Can't write a text this long");
    // Texts are packed without padding or terminator: "abc" takes 7 bytes, 4 for the length and 3
    // for the characters.
    int32_t at = allocate(4 + static_cast<int32_t>(s.size()));
    writeInt(at, static_cast<int32_t>(s.size()));
    // bytes_.begin() is taken only after allocate, which may have moved the buffer.
    std::copy(s.begin(), s.end(), bytes_.begin() + at + 4);
    writeInt(table + 4 + 4 * static_cast<int64_t>(i), at);
  }
  writeInt(0, 1);
  writeInt(4, typedefSet_.getHash());
  writeInt(8, typeTablePointer);
  writeInt(12, table);
  // Set last, because the header writes above would otherwise be refused. The buffer is returned
  // as a copy, so the writer can still be read afterwards.
  finished_ = true;
  return bytes_;
}

std::vector<uint8_t> ZrfWriter::finish(const ::core::Dynamic& root) {
  // A type table pointer of 0 marks a file without a stored type table.
  return complete(root, 0);
}

std::vector<uint8_t> ZrfWriter::finishWithTypeTable(const ::core::Dynamic& root) {
  std::vector<StoredType> types;
  for (const core::ZrfType* t : typedefSet_.getTypes()) {
    StoredType s{t->getName(), "", t->getSize(), {}};
    // Types that are not composed keep an empty parent and no fields.
    if (auto* c = dynamic_cast<const core::ComposedType*>(t)) {
      if (c->getParent()) s.parent = c->getParent()->getName();
      for (const core::ZrfField* f : c->getFields())
        s.fields.push_back({f->getName(), f->getType() ? f->getType()->getName() : "", f->getAddress()});
    }
    types.push_back(std::move(s));
  }
  return finishWithTypeTable(root, types);
}

std::vector<uint8_t> ZrfWriter::finishWithTypeTable(const ::core::Dynamic& root,
                                                    const std::vector<StoredType>& types) {
  // The type table is written before complete starts, so its type and field names are interned
  // before the string table is counted.
  return complete(root, writeTypeTable(types));
}

DD_DEFINE_CLASS(ZrfWriter, "zrf.io.ZrfWriter")

void ZrfWriter::registerClass() {
  ::core::ClassBuilder<ZrfWriter>(staticClass()).parent<ZrfIO>();
}

}  // namespace zrf::io
