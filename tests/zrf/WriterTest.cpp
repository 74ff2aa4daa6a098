// The tools' writing store: allocation, interning, dynamic encoding by kind,
// refused types and the byte-exact header it finishes with.

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "zrf/core/ComposedType.h"
#include "zrf/core/ZrfTypes.h"
#include "zrf/core/header/ZrfHeader.h"
#include "zrf/io/ZrfDynamicHelper.h"
#include "zrf/io/ZrfDynamicList.h"
#include "zrf/io/ZrfIntList.h"
#include "zrfwriter/ZrfWriter.h"
#include "zrftest/TestPoint.h"
#include "zrftest/TestTypedefs.h"

using namespace zrftest;
using zrf::io::ZrfDynamicHelper;
using zrf::io::ZrfWriter;

namespace {

TEST(Writer, HeaderAndStringTableAreFilledByFinish) {
  auto w = core::make<ZrfWriter>(TestTypedefs::get());
  auto bytes = w->finish(core::Dynamic("hi"));
  ASSERT_GE(bytes.size(), 24u);
  // The first eight bytes are the int 1 and the schema's hash, both big-endian.
  std::vector<uint8_t> head(bytes.begin(), bytes.begin() + 8);
  EXPECT_EQ(head, (std::vector<uint8_t>{0, 0, 0, 1, 0x7E, 0x57, 0x00, 0x01}));
  // Opened without loading the strings up front, so the root's text has to be found through the
  // table when it is asked for.
  auto r = open(TestTypedefs::get(), bytes, false);
  EXPECT_EQ(r->getRoot().asString(), "hi");
  EXPECT_EQ(r->getHeader().getTypeTablePointer(), 0);
  EXPECT_EQ(r->readInt(r->getHeader().getStringTablePointer()), 2);  // "" and "hi"
  EXPECT_EQ(errorOf([&] { w->allocate(1); }), "Can't write on a finished ZRF writer");
}

TEST(Writer, OutputIsDeterministic) {
  auto build = [] {
    auto w = core::make<ZrfWriter>(TestTypedefs::get());
    auto p = core::make<TestPoint>(*w);
    p->allocateNew();
    // y is left unset, so equal output also depends on allocated bytes starting out as zeros
    // rather than leftover memory.
    p->setX(2.5);
    return w->finish(core::Dynamic(p));
  };
  EXPECT_EQ(build(), build());
}

TEST(Writer, ZeroedStringFieldsReadEmpty) {
  auto w = core::make<ZrfWriter>(TestTypedefs::get());
  int32_t at = w->allocate(4);
  // A string field holds an index into the string table. Index 0 is taken by the empty string from
  // the start, so a freshly allocated field reads as empty without being set.
  EXPECT_EQ(w->readString(at), "");
  EXPECT_EQ(w->intern(""), 0);
  EXPECT_EQ(w->intern("a"), 1);
  // Interning a text again gives back its first index, so the table holds one entry per distinct
  // text.
  EXPECT_EQ(w->intern("a"), 1);
}

TEST(Writer, WritesStayInsideTheAllocatedBytes) {
  auto w = core::make<ZrfWriter>(TestTypedefs::get());
  int32_t at = w->allocate(4);
  // The first allocation follows the 24-byte header, so at is 24 and the bytes end at 28. A 4-byte
  // write at 25 would reach one byte too far, although it starts inside.
  EXPECT_EQ(errorOf([&] { w->writeInt(at + 1, 5); }), "Can't write outside the allocated bytes at 25");
  EXPECT_EQ(errorOf([&] { w->writeBool(-1, true); }), "Can't write outside the allocated bytes at -1");
  EXPECT_EQ(errorOf([&] { w->allocate(-4); }), "Can't allocate -4 bytes");
}

TEST(Writer, UnknownTypesAreRefusedNotStoredAsBooleans) {
  auto w = core::make<ZrfWriter>(TestTypedefs::get());
  zrf::core::ComposedType stranger("Stranger");
  int32_t at = w->allocate(8);
  // The set's lookup answers 0 for a type it does not hold, which is another type's code. The
  // writer must raise here, or the value would later be read as that other type.
  EXPECT_EQ(errorOf([&] { w->writeTypecode(at, stranger); }),
            "Can't write the type Stranger: it is not in the typedef set");
  EXPECT_EQ(w->readInt(at), 0);
}

// Null and list values included: the data compiler writes list roots and
// null list or map attributes through them.
TEST(Writer, DynamicValuesAreWrittenByTheirOwnKind) {
  auto w = core::make<ZrfWriter>(TestTypedefs::get());
  auto list = core::make<zrf::io::ZrfDynamicList>(*w);
  auto ints = core::make<zrf::io::ZrfIntList>(*w);
  ints->allocateNew(1);
  ints->writeInt(9);
  auto point = core::make<TestPoint>(*w);
  point->allocateNew();
  // Room for exactly the seven values written below.
  list->allocateNew(7);
  // The integer 3 and the float 3.0 are both here because they must keep separate kinds, although
  // their values are equal.
  for (const core::Dynamic& v :
       {core::Dynamic(true), core::Dynamic(3), core::Dynamic(3.0), core::Dynamic("s"), core::Dynamic(),
        core::Dynamic(ints), core::Dynamic(point)})
    list->writeObject(v);
  // A plain Object is neither a record nor a list, so there is no type to store for it, and the
  // error names its class instead.
  EXPECT_EQ(errorOf([&] { list->writeObject(core::Dynamic(core::make<core::Object>())); }),
            "Can't write an object of class Object as a dynamic value");
  auto r = open(TestTypedefs::get(), w->finish(core::Dynamic(list)));
  auto back = r->getRoot().asRef<zrf::io::ZrfDynamicList>();
  ASSERT_TRUE(back);
  // The reads must follow the order of the writes, because each readObject moves the list on by
  // one value.
  EXPECT_TRUE(back->readObject().isBool());
  EXPECT_TRUE(back->readObject().isInt());
  EXPECT_TRUE(back->readObject().isFloat());
  EXPECT_EQ(back->readObject().asString(), "s");
  EXPECT_TRUE(back->readObject().isNull());
  auto readInts = back->readObject().asRef<zrf::io::ZrfIntList>();
  ASSERT_TRUE(readInts);
  EXPECT_EQ(readInts->readInt(), 9);
  EXPECT_TRUE(back->readObject().as<TestPoint>());
}

TEST(Writer, ScalarReadsAtTheEdgesTakeEachByteOnItsOwn) {
  auto w = core::make<ZrfWriter>(TestTypedefs::get());
  // Offset 0 can be written without allocating first, as the header's 24 bytes already belong to
  // the store.
  w->writeInt(0, 0x7F010203);
  EXPECT_EQ(w->readInt(-1), 0x007F0102);  // the first three bytes, low
  // Bytes before the start or past the end count as 0 when read, where a write there raises an
  // error. Offsets -4 to -1 are all outside, so the result is 0.
  EXPECT_EQ(w->readInt(-4), 0);
  // Bytes 22 and 23 are still zero and the two after them lie past the end.
  EXPECT_EQ(w->readInt(22), 0);
  w->writeInt(20, 0x0A0B0C0D);
  EXPECT_EQ(w->readInt(22), 0x0C0D0000);  // the last two bytes, high
}

}  // namespace
