// Reading a file through its own stored type table, and moving a compiled
// record type's fields to the stored layout.

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "zrf/core/ZrfTypes.h"
#include "zrf/core/reflect/SubstituteType.h"
#include "zrfwriter/ZrfWriter.h"
#include "zrftest/TestPoint.h"
#include "zrftest/TestSwap.h"
#include "zrftest/TestTypedefs.h"

using namespace zrftest;
using zrf::core::reflect::SubstituteType;
using zrf::io::ZrfWriter;

namespace {

TEST(Substitution, StoredTableGivesTheFilesOwnTypes) {
  auto w = core::make<ZrfWriter>(TestTypedefs::get());
  // A type's place in this list is its typecode in the file, so TestPoint gets code 1 here
  // although the schema set gives it 9. Its fields are deliberately not in address order: z at 4
  // comes after y at 8.
  std::vector<ZrfWriter::StoredType> types = {
      {"integer", "", 4, {}},
      {"TestPoint", "integer", 12, {{"x", "float", 0}, {"y", "float", 8}, {"z", "mystery", 4}}},
      {"ZrfHeader", "", 24, {}},
      {"Empty", "TestPoint", 0, {}}};
  auto r = open(TestTypedefs::get(), w->finishWithTypeTable(core::Dynamic(5), types), true, true);
  const auto& table = r->getTypeTable();
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[0], zrf::core::ZrfTypes::INTEGER);
  auto* point = dynamic_cast<const SubstituteType*>(table[1]);
  ASSERT_TRUE(point);
  EXPECT_EQ(point->getSize(), 12);
  EXPECT_EQ(point->getParent(), nullptr);  // a basic parent name gives none
  ASSERT_EQ(point->getFields().size(), 3u);
  // A field whose type name can't be resolved is kept, with a null type and its stored name, so
  // callers must check getType before using it.
  EXPECT_EQ(point->getFields()[2]->getType(), nullptr);
  EXPECT_EQ(point->getFields()[2]->toString(), "ZrfField [name=z, typeName=mystery, address=4]");
  EXPECT_TRUE(dynamic_cast<const SubstituteType*>(table[2]));  // only basic names map onto built-ins
  auto* empty = dynamic_cast<const SubstituteType*>(table[3]);
  ASSERT_TRUE(empty);
  // Unlike the basic name above, a parent that is itself a stored record type is linked, here to
  // the very object at index 1.
  EXPECT_EQ(empty->getParent(), point);
  EXPECT_TRUE(empty->getFields().empty());
  // Typecodes follow the file's table: the root's 1 (integer when written)
  // now names the stored TestPoint, which makes no objects.
  EXPECT_EQ(&r->readTypecode(16), point);
  EXPECT_EQ(errorOf([&] { r->getRoot(); }), "Can't create an instance of type TestPoint");
}

TEST(Substitution, SwappedFieldsReadRightAfterReconfigure) {
  TestTypedefs::get();
  auto w = core::make<ZrfWriter>(TestTypedefs::get());
  auto swap = core::make<TestSwap>(*w);
  swap->allocateNew();
  // The compiled layout has first at 0 and second at 4, so the record's bytes hold 2 and then 1.
  swap->setFirst(2);  // written at 0: the file's "second"
  swap->setSecond(1);
  std::vector<ZrfWriter::StoredType> types;
  // The set's order is kept so that the typecodes already written for the root stay valid in the
  // stored table.
  for (const auto* t : TestTypedefs::get().getTypes()) types.push_back({t->getName(), "", t->getSize(), {}});
  // Index 12 is TestSwap. The stored layout swaps its two names and adds a field at 8 that the
  // class does not have.
  types[12].fields = {{"second", "integer", 0}, {"first", "integer", 4}, {"gone", "integer", 8}};
  auto bytes = w->finishWithTypeTable(core::Dynamic(swap), types);

  auto plain = open(TestTypedefs::get(), bytes);
  plain->reconfigureComposition(*TestSwap::TEST_SWAP);  // no stored types: nothing moves
  EXPECT_EQ(TestSwap::first->getAddress(), 0);

  auto r = open(TestTypedefs::get(), bytes, true, true);
  zrf::core::ComposedType unknown("NotInTheFile");
  // A type whose name the file lacks is passed over without an error.
  r->reconfigureComposition(unknown);
  r->reconfigureComposition(*TestSwap::TEST_SWAP);
  // The move changes the class's static fields, which readers share, so the check for address 0
  // has to come before this reconfigure.
  EXPECT_EQ(TestSwap::first->getAddress(), 4);
  EXPECT_EQ(TestSwap::second->getAddress(), 0);
  // The size stays 8 even though the extra stored field would end at 12.
  EXPECT_EQ(TestSwap::TEST_SWAP->getSize(), 8);
  // The record is read through the plain reader, as stored record types make no objects. The moved
  // addresses still apply: first now reads offset 4, where 1 was written, and second reads offset
  // 0, where 2 was.
  auto record = core::make<TestSwap>(*plain);
  record->setAddress(plain->getRoot().as<TestSwap>()->getAddress());
  EXPECT_EQ(record->getFirst(), 1);
  EXPECT_EQ(record->getSecond(), 2);
}

TEST(Substitution, StoredRecordTypesMakeNoObjectsAndBadCountsAreRefused) {
  auto w = core::make<ZrfWriter>(TestTypedefs::get());
  auto p = core::make<TestPoint>(*w);
  p->allocateNew();
  auto bytes = w->finishWithTypeTable(core::Dynamic(p));
  auto r = open(TestTypedefs::get(), bytes, true, true);
  EXPECT_EQ(errorOf([&] { r->getRoot(); }), "Can't create an instance of type TestPoint");

  auto wrongCount = bytes;
  // The type table's pointer is the third big-endian int of the header, at bytes 8 to 11, and the
  // table opens with its count.
  int32_t tablePointer =
      (wrongCount[8] << 24) | (wrongCount[9] << 16) | (wrongCount[10] << 8) | wrongCount[11];
  // Overwriting the count's high byte makes it at least 0x7F000000, far more entries than the file
  // could hold.
  wrongCount[tablePointer] = 0x7F;
  auto bad = core::make<zrf::io::ZrfReader>(TestTypedefs::get(), true, true);
  // A result of 0 from rfind with start 0 means that the message begins with this text; what
  // follows the colon is left open.
  EXPECT_EQ(errorOf([&] {
              bad->readData(wrongCount);
            }).rfind("Can't read zrf. Bad count at " + std::to_string(tablePointer) + ": ", 0),
            0u);
  auto missing = core::make<zrf::io::ZrfReader>(TestTypedefs::get(), true, true);
  auto w2 = core::make<ZrfWriter>(TestTypedefs::get());
  // finish writes no type table, so a reader asked to use stored types has to refuse the file
  // instead of falling back to the compiled ones.
  EXPECT_EQ(errorOf([&] { missing->readData(w2->finish(core::Dynamic(1))); }),
            "Can't read zrf. Missing required type information.");
}

}  // namespace
