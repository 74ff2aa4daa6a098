// The reader over hand-assembled bytes: header checks, scalar reads at the
// edges, list walks, dynamic values and the refused counts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "Fixtures.h"
#include "zrf/core/ZrfTypes.h"
#include "zrf/core/header/ZrfFieldInfo.h"
#include "zrf/core/header/ZrfHeader.h"
#include "zrf/io/ZrfBoolList.h"
#include "zrf/io/ZrfDynamicList.h"
#include "zrf/io/ZrfFloatList.h"
#include "zrf/io/ZrfIntList.h"
#include "zrf/io/ZrfList.h"
#include "zrf/io/ZrfStringList.h"
#include "zrftest/TestDerived.h"
#include "zrftest/TestRecord.h"
#include "zrftest/TestTypedefs.h"

using namespace zrftest;
using zrf::core::ZrfTypes;
using zrf::io::ZrfReader;

namespace {

// One shared set with no types of its own beyond the built-in ones; its hash is 0, which is why
// the files made for it pass 0 as their hash. Being static, it outlives the readers made from it.
const zrf::core::ZrfTypedefSet& basicSet() {
  static zrf::core::ZrfTypedefSet set;
  return set;
}

TEST(ReaderBytes, EmptyFileIsAWrongVersion) {
  // The constructor's second flag asks for type information stored in the data, the third for
  // strings to be decoded as soon as the data is read.
  auto r = core::make<ZrfReader>(basicSet(), false, true);
  // Bytes past the end read as zero, so an empty file has version 0, while the reader accepts 1.
  EXPECT_EQ(errorOf([&] { r->readData({}); }), "Can't read zrf. Wrong version.");
}

TEST(ReaderBytes, VersionIsCheckedBeforeTheHash) {
  auto bytes = file(0x1234, 0, 0, {});
  // The version is a big-endian integer in the first four bytes, so index 3 is its low byte. The
  // hash is wrong as well, and the version error must win; putting the version right then uncovers
  // the hash error.
  bytes[3] = 2;
  auto r = core::make<ZrfReader>(basicSet(), false, true);
  EXPECT_EQ(errorOf([&] { r->readData(bytes); }), "Can't read zrf. Wrong version.");
  bytes[3] = 1;
  EXPECT_EQ(errorOf([&] { r->readData(bytes); }), "Can't read zrf. Wrong typedef info.");
}

TEST(ReaderBytes, FourByteFileReadsRootFalseWithLazyStrings) {
  // Everything after the version reads as zero: a hash of 0 matches the set, and a root typecode
  // of 0 with value 0 is the boolean false. Strings stay lazy because a table address of 0 would
  // point at the version bytes, which look like a count of 1.
  auto r = open(basicSet(), {0, 0, 0, 1}, false);
  core::Dynamic root = r->getRoot();
  ASSERT_TRUE(root.isBool());
  EXPECT_FALSE(root.toBool());
}

TEST(ReaderBytes, IntegersStraddlingEitherEndKeepTheirBytesInside) {
  // The last string ends the file, so A1 and B2 are its final two bytes.
  auto r = open(basicSet(), file(0, 0, 0, {}, {"", "\xA1\xB2"}), false);
  int64_t end = static_cast<int64_t>(r->bytes().size());
  EXPECT_EQ(r->readInt(end - 2), static_cast<int32_t>(0xA1B20000u));  // last two bytes, high half
  EXPECT_EQ(r->readInt(-4), 0);
  // Addresses are taken as 64-bit values here; this one does not fit 32 bits.
  EXPECT_EQ(r->readInt(-5000000000LL), 0);
  EXPECT_FALSE(r->readBool(end));
}

TEST(ReaderBytes, RecordGettersNearEitherEndReadByTheStoresRule) {
  // Non-zero bytes up to the last one, so that a getter reading the wrong
  // place, or treating a byte past the end as data, shows.
  std::string tail;
  // A multiple of 7 wraps to a zero byte only at i = 256, so none of these 60 bytes is zero.
  for (int i = 1; i <= 60; ++i) tail += static_cast<char>(i * 7);
  auto r = open(TestTypedefs::get(), file(TestTypedefs::HASH, 0, 0, {}, {"", tail}), false);
  const int64_t end = static_cast<int64_t>(r->bytes().size());
  TestDerived record(*r);  // 37 bytes
  // Whole and exactly at the end, one byte and a few fields past it, all
  // past it, and before the start.
  for (int64_t at : {end - 37, end - 36, end - 20, end - 2, end, int64_t{-3}, int64_t{-40}}) {
    SCOPED_TRACE(at);
    record.setAddress(static_cast<int32_t>(at));
    EXPECT_EQ(record.getFlag(), r->readBool(at));
    EXPECT_EQ(record.getCount(), r->readInt(at + 1));
    EXPECT_EQ(record.getExtra(), r->readInt(at + 33));
    // The origin is stored inside the record at a fixed offset, so its y is found from the
    // record's address alone, without following a stored one.
    EXPECT_EQ(record.getOrigin().getY(), r->readFloat(at + 25));
  }
  record.setAddress(static_cast<int32_t>(end - 37));
  // Guards the loop above against passing on zeros alone: with the record wholly inside, its last
  // field has real data.
  EXPECT_NE(record.getExtra(), 0);
  record.setAddress(static_cast<int32_t>(end - 36));
  EXPECT_EQ(record.getExtra() & 0xFF, 0);  // its last byte lies past the end
}

TEST(ReaderBytes, FloatAndBooleanBytes) {
  Bytes body;
  // 3F C0 00 00 is the big-endian float 1.5: exponent bits 127 and a fraction of one half. The
  // byte 02 shows that a boolean is true for a non-zero byte, not just for 1.
  body.raw({0x3F, 0xC0, 0x00, 0x00, 0x02, 0x00});
  auto r = open(basicSet(), file(0, 0, 0, body));
  // The header takes 24 bytes, so the body starts at address 24.
  EXPECT_DOUBLE_EQ(r->readFloat(24), 1.5);
  EXPECT_TRUE(r->readBool(28));
  EXPECT_FALSE(r->readBool(29));
}

TEST(ReaderBytes, IntegerListWalkAdvancesFourBytesAnElement) {
  Bytes body;
  body.i32(3).i32(1).i32(1).i32(2).i32(3);
  // Root typecode 4 means a list, and 24 is the address of its head: a count, an element typecode,
  // then the elements from address 32.
  auto r = open(basicSet(), file(0, 4, 24, body));
  auto list = r->getRoot().asRef<zrf::io::ZrfIntList>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->length(), 3);
  EXPECT_EQ(list->readInt(), 1);
  EXPECT_EQ(list->readInt(), 2);
  EXPECT_EQ(list->readInt(), 3);
  // Three reads of four bytes move the cursor from 32 to 44, just past the last element.
  EXPECT_EQ(list->elementAddress, 24 + 20);
  // The cursor is a plain field that the reads advance, so setting it back to the first element
  // restarts the walk.
  list->elementAddress = list->getAddress() + 8;  // rewind
  EXPECT_EQ(list->readInt(), 1);
}

TEST(ReaderBytes, ListStrideComesFromTheStoredElementType) {
  struct Case {
    int32_t typecode;
    int32_t stride;
  };
  // Booleans take one byte, floats four, strings four for their table index, and dynamic values
  // eight for a typecode and a value.
  for (Case c : {Case{0, 1}, Case{2, 4}, Case{3, 4}, Case{5, 8}}) {
    Bytes body;
    // Two elements of the widest stride need 16 bytes, hence four zero words. With less, the
    // larger strides could fail the count check.
    body.i32(2).i32(c.typecode).i32(0).i32(0).i32(0).i32(0);
    auto r = open(basicSet(), file(0, 4, 24, body));
    auto list = r->getRoot().asRef<zrf::io::ZrfListBase>();
    ASSERT_TRUE(list) << c.typecode;
    EXPECT_EQ(list->getElementSize(), c.stride);
    // The first element follows the 8-byte head whatever the stride is.
    EXPECT_EQ(list->elementAddress, 32);
  }
}

TEST(ReaderBytes, RecordListRePointsItsOneElement) {
  // Typecode 8 is ZrfFieldInfo, 12 bytes.
  Bytes body;
  body.i32(2).i32(8);
  // Six words are 24 bytes, the room for two 12-byte records.
  for (int i = 0; i < 6; ++i) body.i32(0);
  auto r = open(basicSet(), file(0, 4, 24, body));
  auto list = r->getRoot().asRef<zrf::io::ZrfList>();
  ASSERT_TRUE(list);
  auto& first = list->getNextObject();
  EXPECT_EQ(first.getAddress(), 24 + 8);
  // Moves the same object on to the next record, so first now reports 44 as well. Callers must
  // take what they need from an element before asking for the next.
  auto& second = list->getNextObject();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.getAddress(), 24 + 20);
  // Types are compared by identity: the list must hand out the one shared descriptor of its
  // element type.
  EXPECT_EQ(&second.getZrfType(), zrf::core::header::ZrfFieldInfo::ZRF_FIELD_INFO);
}

TEST(ReaderBytes, EmptyAndAbsentLists) {
  Bytes body;
  body.i32(0).i32(7);
  auto r = open(basicSet(), file(0, 4, 24, body));
  auto list = r->getRoot().asRef<zrf::io::ZrfList>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->length(), 0);
  // Address 0 means no list. It must not be read as a head, because the version at address 0 would
  // then pass for a count of 1.
  list->setAddress(0);
  EXPECT_EQ(list->length(), 0);
  // Nothing is left over from the list at 24: without a list there is no element type and no
  // stride.
  EXPECT_EQ(list->getType(), nullptr);
  EXPECT_EQ(list->getElementSize(), 0);
}

TEST(ReaderBytes, DynamicValuesByTypecode) {
  // Slots at 24: bool true, bool false, int -1, float 1.5, string 1, list 0,
  // int list at 72, dynamic (5).
  Bytes body;
  // Each slot is 8 bytes, a typecode and then a value. A boolean uses only the first byte of its
  // value, so it is written as raw bytes and not as an integer, which would put the 1 in the last
  // byte.
  body.i32(0).raw({1, 0, 0, 0}).i32(0).raw({0, 0, 0, 0}).i32(1).i32(-1).i32(2).raw({0x3F, 0xC0, 0, 0});
  // Eight slots of 8 bytes end at 24 + 64 = 88, where the integer list starts.
  body.i32(3).i32(1).i32(4).i32(0).i32(4).i32(88).i32(5).i32(0);
  body.i32(1).i32(1).i32(42);  // the integer list at 88
  auto r = open(basicSet(), file(0, 0, 0, body, {"", "two"}));
  using zrf::io::ZrfDynamicHelper;
  EXPECT_EQ(ZrfDynamicHelper::readDynamic(*r, 24), core::Dynamic(true));
  EXPECT_EQ(ZrfDynamicHelper::readDynamic(*r, 32), core::Dynamic(false));
  EXPECT_EQ(ZrfDynamicHelper::readDynamic(*r, 40).toInt(), -1);
  EXPECT_TRUE(ZrfDynamicHelper::readDynamic(*r, 48).isFloat());
  EXPECT_DOUBLE_EQ(ZrfDynamicHelper::readDynamic(*r, 48).toFloat(), 1.5);
  EXPECT_EQ(ZrfDynamicHelper::readDynamic(*r, 56).asString(), "two");
  // A list slot with address 0 becomes a null and not an empty list.
  EXPECT_TRUE(ZrfDynamicHelper::readDynamic(*r, 64).isNull());
  // The slot holds only the list's address, 88; the value returned is a list object already placed
  // there.
  auto ints = ZrfDynamicHelper::readDynamic(*r, 72).asRef<zrf::io::ZrfIntList>();
  ASSERT_TRUE(ints);
  EXPECT_EQ(ints->readInt(), 42);
  // A dynamic slot may not itself hold a dynamic: typecode 5 has no value form and raises.
  EXPECT_EQ(errorOf([&] { ZrfDynamicHelper::readDynamic(*r, 80); }),
            "Can't create an instance of type dynamic");
}

TEST(ReaderBytes, DynamicRecordAtAddressZeroReadsTheHeader) {
  // Root typecode 6 is the header's own record type. For a record, address 0 is a real place,
  // unlike for a list, so this root reads the file's first bytes.
  auto r = open(basicSet(), file(0, 6, 0, {}));
  auto header = r->getRoot().asRef<zrf::core::header::ZrfHeader>();
  ASSERT_TRUE(header);
  EXPECT_EQ(header->getVersion(), 1);
}

TEST(ReaderBytes, ListOfListsCannotMakeItsElement) {
  Bytes body;
  body.i32(1).i32(4).i32(0);
  auto r = open(basicSet(), file(0, 4, 24, body));
  // The error comes from getRoot and not from a later element read, because the list needs its
  // element object as soon as it is opened.
  EXPECT_EQ(errorOf([&] { r->getRoot(); }), "Can't create an instance of type list");
}

TEST(ReaderBytes, StringsEagerAndLazy) {
  Bytes body;
  // Indexes into the string table, one per slot: the text first, then the two empty strings.
  body.i32(1).i32(0).i32(2);
  for (bool eager : {true, false}) {
    // The accented letters take two bytes each in UTF-8, so a reader that mixed up bytes and
    // letters would cut the text short.
    auto r = open(basicSet(), file(0, 0, 0, body, {"", "ünïcode", ""}), eager);
    EXPECT_EQ(r->readString(24), "ünïcode");
    EXPECT_EQ(&r->readString(24), &r->readString(24));  // decoded once, kept
    EXPECT_EQ(r->readString(28), "");
    EXPECT_EQ(r->readString(32), "");
  }
}

TEST(ReaderBytes, BadInputGetsTheLibrarysMessages) {
  Bytes body;
  // One bad value per address: 7 at 24, 99 at 28, -1 at 32, then list heads at 36 and 44.
  body.i32(7).i32(99).i32(-1).i32(2000000000).i32(1).i32(-1).i32(1);
  auto r = open(basicSet(), file(0, 0, 0, body));
  EXPECT_EQ(errorOf([&] { r->readString(24); }), "Can't read zrf. String index out of range: 7");
  EXPECT_EQ(errorOf([&] { r->readTypecode(28); }), "Can't read zrf. Typecode out of range: 99");
  EXPECT_EQ(errorOf([&] { r->readTypecode(32); }), "Can't read zrf. Typecode out of range: -1");
  // A list of 2,000,000,000 or -1 integers is refused before anything walks it.
  auto ints = core::make<zrf::io::ZrfIntList>(*r);
  // Four bytes each would make 8,000,000,000 bytes, a product that wraps in 32 bits. Setting the
  // address is enough to raise; no element has to be read.
  EXPECT_EQ(errorOf([&] { ints->setAddress(36); }), "Can't read zrf. Bad count at 36: 2000000000");
  EXPECT_EQ(errorOf([&] { ints->setAddress(44); }), "Can't read zrf. Bad count at 44: -1");

  auto empty = core::make<ZrfReader>(basicSet(), false, true);
  // No data was ever loaded. That is an error of its own, even for address 0, and differs from
  // loaded data that is too short, where reads give zeros.
  EXPECT_EQ(errorOf([&] { empty->getRoot(); }), "Can't read zrf. No data.");
  int32_t sink = 0;
  EXPECT_EQ(errorOf([&] { sink = empty->readInt(0); }), "Can't read zrf. No data.");
  // The error is raised before the assignment, so sink keeps its value.
  EXPECT_EQ(sink, 0);
}

TEST(ReaderBytes, RecordGettersRaiseTheReadersErrorsAndReadOnAfterThem) {
  // A TestRecord at 24 whose label, points and numbers slots each row sets;
  // the points head at 57 (count, typecode), the numbers head at 65.
  enum Getter { Label, Points, Numbers };
  struct Case {
    const char* what;
    int32_t label, pointsCount, pointsType, numbersType;
    bool lazy;
    Getter failing;
    std::string message;
  };
  const Case cases[] = {
      {"string index past the table, eager", 7, 1, 9, 2, false, Label,
       "Can't read zrf. String index out of range: 7"},
      {"negative string index, lazy", -1, 1, 9, 2, true, Label,
       "Can't read zrf. String index out of range: -1"},
      {"record list too long for the data", 1, 2000000000, 9, 2, false, Points,
       "Can't read zrf. Bad count at 57: 2000000000"},
      {"record list of a negative count", 1, -1, 9, 2, true, Points, "Can't read zrf. Bad count at 57: -1"},
      {"record list of the typecode past the table", 1, 1, 13, 2, false, Points,
       "Can't read zrf. Typecode out of range: 13"},
      {"integer list of an unknown typecode", 1, 1, 9, 99, true, Numbers,
       "Can't read zrf. Typecode out of range: 99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes body;
    // The record is one flag byte and eight integers, 33 bytes, so it ends at 57, where the points
    // head starts. The label index lies at 29, the points address at 33 and the numbers address at
    // 53.
    body.u8(1).i32(42).i32(c.label).i32(57).i32(0).i32(0).i32(0).i32(0).i32(65);
    // The numbers head has a count of 0, so in the last row it is the typecode alone that raises,
    // with no element to blame.
    body.i32(c.pointsCount).i32(c.pointsType).i32(0).i32(c.numbersType);
    auto r = open(TestTypedefs::get(), file(TestTypedefs::HASH, 0, 0, body, {"", "label"}), !c.lazy);
    TestRecord record(*r);
    // Placing the record checks none of its slots, so a bad one raises only when its own getter is
    // called.
    record.setAddress(24);
    // Twice each: a second bad read raises its own error again, and the reads
    // after a raised error take their own bytes.
    for (int round = 0; round < 2; ++round) {
      // errorOf gives an empty text when nothing was raised, so these three lines also require the
      // other getters to succeed.
      EXPECT_EQ(errorOf([&] { record.getLabel(); }), c.failing == Label ? c.message : "");
      EXPECT_EQ(errorOf([&] { record.getPoints(); }), c.failing == Points ? c.message : "");
      EXPECT_EQ(errorOf([&] { record.getNumbers(); }), c.failing == Numbers ? c.message : "");
      // Plain fields have to stay readable after an error: a failed getter may not leave the
      // record or the reader at another place.
      EXPECT_EQ(record.getCount(), 42);
      EXPECT_TRUE(record.getFlag());
    }
    if (c.failing != Label) {
      EXPECT_EQ(record.getLabel(), "label");
    }
    if (c.failing != Points) {
      EXPECT_EQ(record.getPoints().length(), 1);
    }
    if (c.failing != Numbers) {
      EXPECT_EQ(record.getNumbers().length(), 0);
    }
  }

  // A store without data raises from every getter, and the inline reads' own
  // paths raise the same.
  auto empty = core::make<ZrfReader>(TestTypedefs::get(), false, true);
  TestRecord none(*empty);
  const std::string noData = "Can't read zrf. No data.";
  EXPECT_EQ(errorOf([&] { none.getFlag(); }), noData);
  EXPECT_EQ(errorOf([&] { none.getCount(); }), noData);
  EXPECT_EQ(errorOf([&] { none.getLabel(); }), noData);
  EXPECT_EQ(errorOf([&] { none.getOrigin().getX(); }), noData);
  EXPECT_EQ(errorOf([&] { none.getNumbers(); }), noData);
  EXPECT_EQ(errorOf([&] { empty->readBool(0); }), noData);
}

TEST(ReaderBytes, StringTableCountsAndTextsOutsideTheDataAreRefused) {
  auto bytes = file(0, 0, 0, {}, {"", "x"});
  auto huge = bytes;
  // Only the top byte of the count of 2 changes, which gives 0x10000002, or 268435458.
  huge[24] = 0x10;  // count 0x10000002
  auto r = core::make<ZrfReader>(basicSet(), false, false);
  // The count is checked while the data is read, even with lazy strings, because the table's size
  // depends on it.
  EXPECT_EQ(errorOf([&] { r->readData(huge); }), "Can't read zrf. Bad count at 24: 268435458");
  auto longText = bytes;
  // The file ends with a four-byte length and the single byte of "x", so the fifth byte from the
  // end is the top byte of that length.
  longText[longText.size() - 5] = 0x7F;                    // the length of "x"
  EXPECT_EQ(errorOf([&] { r->readData(longText); }), "");  // lazy: only its reader notices
  auto eager = core::make<ZrfReader>(basicSet(), false, true);
  // With eager strings the text is decoded during readData, so the same bytes are refused there,
  // naming table index 1.
  EXPECT_EQ(errorOf([&] { eager->readData(longText); }), "Can't read zrf. String outside the data: 1");
}

TEST(ReaderBytes, CanReadReportsTheLastFailingCheck) {
  auto r = core::make<ZrfReader>(basicSet(), false, true);
  // Ten bytes are also too few for a header, but the version is checked later and its message
  // replaces the one about the header.
  std::vector<uint8_t> ten = {0, 0, 0, 2, 0, 0, 0, 0, 9, 9};
  EXPECT_EQ(r->canRead(&ten), "Mismatched version -- 2");
  std::vector<uint8_t> foreign = file(0x55, 0, 0, {});
  EXPECT_EQ(r->canRead(&foreign), "Mismatched typetable");
  std::vector<uint8_t> good = file(0, 0, 0, {});
  EXPECT_EQ(r->canRead(&good), std::nullopt);
  // Version and hash lie within the first 20 bytes and are right, so the missing header is the
  // only complaint.
  std::vector<uint8_t> shortGood(good.begin(), good.begin() + 20);
  EXPECT_EQ(r->canRead(&shortGood), "Missing header");
  EXPECT_EQ(r->canRead(nullptr), "Missing header");
  // canRead only looks: even after accepted bytes the reader still holds no data.
  EXPECT_EQ(errorOf([&] { r->getRoot(); }), "Can't read zrf. No data.");
  // This reader requires stored type information, so the bytes accepted above are turned down.
  auto stored = core::make<ZrfReader>(basicSet(), true, true);
  EXPECT_EQ(stored->canRead(&good), "Missing required type information");
}

TEST(ReaderBytes, WritesAndAllocationOnAReaderFail) {
  auto bytes = file(0, 0, 0, {});
  auto r = open(basicSet(), bytes);
  EXPECT_TRUE(r->isReader());
  EXPECT_FALSE(r->isWriter());
  EXPECT_EQ(errorOf([&] { r->getHeader().setVersion(7); }), "Can't write on an ZRF reader");
  EXPECT_EQ(errorOf([&] { r->writeBool(0, true); }), "Can't write on an ZRF reader");
  EXPECT_EQ(errorOf([&] { r->writeFloat(0, 1); }), "Can't write on an ZRF reader");
  EXPECT_EQ(errorOf([&] { r->writeString(0, "a"); }), "Can't write on an ZRF reader");
  EXPECT_EQ(errorOf([&] { r->writeTypecode(0, *ZrfTypes::INTEGER); }), "Can't write on an ZRF reader");
  EXPECT_EQ(errorOf([&] { r->allocate(4); }), "Can't allocate on an ZRF reader");
  // Setting the root goes through the same guard as the plain writes, even though it is given a
  // dynamic value.
  EXPECT_EQ(errorOf([&] { r->getHeader().setRoot(core::Dynamic(3)); }), "Can't write on an ZRF reader");
  auto list = core::make<zrf::io::ZrfIntList>(*r);
  // Lists refuse new elements with a message of their own, before the reader's allocation is
  // reached.
  EXPECT_EQ(errorOf([&] { list->allocateNew(2); }), "Can't allocate new objects when reading");
  EXPECT_EQ(errorOf([&] { list->getZrfType(); }), "Must override getZrfType in ZrfObject subclasses");
  // Shows that the refused writes left every byte as it was, with none half done before its error.
  EXPECT_EQ(r->bytes(), bytes);
}

}  // namespace

namespace {

TEST(ReaderBytes, CanReadFileLooksAtTheFirstTwentyFourBytes) {
  // The process id in the name keeps test processes that run at the same time off each other's
  // file.
  auto path = std::filesystem::temp_directory_path() / ("zrf-canread-" + std::to_string(::getpid()));
  auto bytes = file(0, 0, 0, {});
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the reader opens the file.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  auto r = core::make<ZrfReader>(basicSet(), false, true);
  EXPECT_EQ(r->canReadFile(path.string()), std::nullopt);
  std::filesystem::remove(path);
  // A file that cannot be opened raises an error; the returned text is kept for files that were
  // read and found unsuitable.
  EXPECT_EQ(errorOf([&] { r->canReadFile(path.string()); }), "Can't read zrf. Can't open " + path.string());
}

TEST(ReaderBytes, AShortFileIsTheFileLayersErrorWhileShortBytesKeepTheirMessages) {
  // The engine's schema identifier: short bytes are not of the schema.
  static const struct : zrf::core::ZrfTypedefSet {
    int32_t getHash() const override { return static_cast<int32_t>(0x86C42C6Au); }
  } schema;
  const int32_t hash = schema.getHash();
  const struct {
    std::vector<uint8_t> bytes;
    // The first two rows fail the header check as well as the hash check, and the later one is
    // reported. The third holds the right hash, most significant byte first, so its version is
    // what is left to report.
    const char* canRead;
  } cases[] = {
      {{}, "Mismatched typetable"},
      {{0, 0, 0, 1}, "Mismatched typetable"},
      {{0, 0, 0, 2, static_cast<uint8_t>(hash >> 24), static_cast<uint8_t>(hash >> 16),
        static_cast<uint8_t>(hash >> 8), static_cast<uint8_t>(hash), 9, 9},
       "Mismatched version -- 2"},
  };
  auto path = std::filesystem::temp_directory_path() / ("zrf-short-" + std::to_string(::getpid()));
  auto r = core::make<ZrfReader>(schema, false, true);
  for (const auto& c : cases) {
    // The cases share one path, so each write truncates what the case before it left.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    // The same bytes raise when they come from a file and only return a message when they come
    // from memory, as the check below shows.
    EXPECT_EQ(errorOf([&] { r->canReadFile(path.string()); }),
              "Can't read zrf. End of file: " + path.string() + " holds " + std::to_string(c.bytes.size()) +
                  " bytes, the header needs 24")
        << c.bytes.size();
    EXPECT_EQ(r->canRead(&c.bytes), c.canRead) << c.bytes.size();
    // The header checks never raise, even on a reader that refuses reads past the end.
    r->setRefusesPastEnd(true);
    EXPECT_EQ(r->canRead(&c.bytes), c.canRead) << c.bytes.size();
    // The reader is shared by the cases, so the flag is put back before the next one.
    r->setRefusesPastEnd(false);
  }
  std::filesystem::remove(path);
}

// A reader told that it holds the whole file refuses what lies past its end where
// the format reads zeros: each case loads on a plain reader and is refused, with the
// message, on one that refuses reads past the end.
TEST(ReaderBytes, AReaderThatRefusesReadsPastTheEndRefusesAFileCutShort) {
  // The header is followed at 24 by a count of 2 and two table entries up to 36, then by the
  // texts. Cutting at 32 therefore leaves one entry of two.
  const std::vector<uint8_t> plain = file(0, 0, 0, {}, {"", "x"});
  auto cut = [](std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
  };
  // The message for a single read that leaves the data, naming the address of the read.
  const auto past = [](int64_t at, size_t size) {
    return "Can't read zrf. Read past the end of the data at " + std::to_string(at) + ": the file holds " +
           std::to_string(size) + " bytes";
  };
  // The message for a whole table, record or list, which is checked by its start and full extent
  // before its parts are read.
  const auto runsPast = [](const std::string& what, int64_t at, size_t size) {
    return "Can't read zrf. " + what + " at " + std::to_string(at) +
           " runs past the end of the data: the file holds " + std::to_string(size) + " bytes";
  };
  // A root list of 5 integers of which one is there: 20 bytes that the file could hold.
  Bytes shortList;
  // The five integers would run from 32 to 52, but the body ends at 36. The claimed size alone is
  // less than the file's, so the refusal has to take the list's position into account.
  shortList.i32(5).i32(1).i32(7);
  const std::vector<uint8_t> rootList = file(0, 4, 24, shortList);
  // A TestRecord whose numbers list, at the end of the body, claims 4 integers.
  Bytes record;
  for (int i = 0; i < 33; ++i) record.u8(0);
  // Offset 29 of the record is its numbers slot; it is pointed at address 57, right behind the
  // record.
  record.put(29, 24 + 33);
  record.i32(4).i32(1).i32(3);
  std::vector<uint8_t> nested = file(TestTypedefs::HASH, 10, 24, record);
  // The list ends the file: the string table goes, and the header's own first
  // bytes stand for it (a count of 1, never decoded).
  nested.resize(24 + 33 + 12);
  // Bytes 12 to 15 hold the address of the string table, which the cut has just removed.
  nested[12] = nested[13] = nested[14] = nested[15] = 0;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const zrf::core::ZrfTypedefSet* set;
    // Does the reads that readData does not do by itself; rows that are already refused while
    // loading use nothing.
    std::function<void(ZrfReader&)> read;  // after readData
    std::string refused;
  };
  const std::function<void(ZrfReader&)> nothing = [](ZrfReader&) {};
  const Case cases[] = {
      {"no byte", {}, &basicSet(), nothing, "Can't read zrf. Wrong version."},
      {"23 header bytes", cut(plain, 23), &basicSet(), nothing,
       "Can't read zrf. End of file: the file holds 23 bytes, the header needs 24"},
      {"the header alone", cut(plain, 24), &basicSet(), nothing, past(24, 24)},
      {"one of two string entries", cut(plain, 32), &basicSet(), nothing,
       runsPast("The string table", 24, 32)},
      {"a root record past the end", file(TestTypedefs::HASH, 9, 1000, {}), &TestTypedefs::get(), nothing,
       runsPast("The root record", 1000, file(TestTypedefs::HASH, 9, 1000, {}).size())},
      {"a root list whose elements run past the end", rootList, &basicSet(), nothing,
       runsPast("The root list", 24, rootList.size())},
      {"a list that a record names", nested, &TestTypedefs::get(),
       [](ZrfReader& r) { r.getRoot().as<TestRecord>()->getNumbers(); },
       runsPast("The list", 57, nested.size())},
      {"an integer and a boolean past the end", plain, &basicSet(),
       [](ZrfReader& r) {
         // This row runs on both readers. The checks inside the condition need the refusing one,
         // and the final read, with two bytes inside and two outside, gives the row's own message
         // there and padded zeros on the plain one.
         const auto end = static_cast<int64_t>(r.bytes().size());
         if (r.refusesPastEnd()) {
           EXPECT_EQ(errorOf([&] { r.readBool(end); }), "Can't read zrf. Read past the end of the data at " +
                                                            std::to_string(end) + ": the file holds " +
                                                            std::to_string(end) + " bytes");
           EXPECT_EQ(errorOf([&] { r.readInt(-1); }), "Can't read zrf. Read past the end of the data at -1: "
                                                      "the file holds " + std::to_string(end) + " bytes");
         }
         r.readInt(end - 2);
       },
       past(plain.size() - 2, plain.size())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool refuse : {false, true}) {
      auto r = core::make<ZrfReader>(*c.set, false, false);
      // Has to come before readData, because the string table and the root are checked while the
      // data is loaded.
      r->setRefusesPastEnd(refuse);
      // Loading and reading share one errorOf, so a row does not have to say which of the two
      // raises.
      const std::string error = errorOf([&] {
        r->readData(c.bytes);
        c.read(*r);
      });
      // The plain reader must load every row except the empty file, whose version of 0 is wrong
      // with or without the flag.
      EXPECT_EQ(error, refuse || c.bytes.empty() ? c.refused : "") << (refuse ? "refusing" : "plain");
    }
  }
}

}  // namespace
