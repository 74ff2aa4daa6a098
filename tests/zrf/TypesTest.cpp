// Types, fields and typedef sets, and the generated record-class pattern over
// the test schema.

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "zrf/core/ComposedType.h"
#include "zrf/core/ZrfTypes.h"
#include "zrf/core/header/ZrfFieldInfo.h"
#include "zrf/core/header/ZrfHeader.h"
#include "zrf/core/header/ZrfTypeInfo.h"
#include "zrftest/TestDerived.h"
#include "zrftest/TestPoint.h"
#include "zrftest/TestRecord.h"
#include "zrftest/TestTypedefs.h"

using namespace zrf::core;
using zrftest::errorOf;

namespace {

TEST(TypedefSet, BaseSetHoldsTheNineBasicTypes) {
  ZrfTypedefSet set;
  EXPECT_EQ(set.getHash(), 0);
  ASSERT_EQ(set.getTypes().size(), 9u);
  EXPECT_EQ(set.getTypecode(*ZrfTypes::LIST), 4);
  EXPECT_EQ(set.getType(8), header::ZrfFieldInfo::ZRF_FIELD_INFO);
  // Typecodes count from 0, so 8 is the last of the nine, and codes outside the range give null
  // rather than an error.
  EXPECT_EQ(set.getType(9), nullptr);
  EXPECT_EQ(set.getType(-1), nullptr);
  ComposedType outside("Outside");
  // An outside type gets 0, which is also the code of the first type in the set. Only contains can
  // tell the two cases apart.
  EXPECT_EQ(set.getTypecode(outside), 0);
  EXPECT_FALSE(set.contains(outside));
  // The header is six 4-byte ints, which is why a file's body starts at 24.
  EXPECT_EQ(header::ZrfHeader::ZRF_HEADER->getSize(), 24);
  EXPECT_EQ(header::ZrfTypeInfo::ZRF_TYPE_INFO->getSize(), 16);
  EXPECT_EQ(header::ZrfFieldInfo::ZRF_FIELD_INFO->getSize(), 12);
  EXPECT_EQ(set.getTypecode(*header::ZrfHeader::ZRF_HEADER), 6);
  EXPECT_EQ(header::ZrfHeader::ZRF_HEADER->toString(), "ZrfType [name=ZrfHeader]");
}

TEST(TypedefSet, SchemaSetNumbersItsTypesFromNine) {
  auto& set = zrftest::TestTypedefs::get();
  EXPECT_EQ(&set, &zrftest::TestTypedefs::get());
  EXPECT_EQ(set.getHash(), static_cast<int32_t>(0x7E570001));
  EXPECT_EQ(set.getTypecode(*zrftest::TestPoint::TEST_POINT), 9);
  // The schema's codes run from 9 to 12, directly after the nine basic types, so 13 is the first
  // free one.
  EXPECT_EQ(set.getType(11), zrftest::TestDerived::TEST_DERIVED);
  EXPECT_EQ(set.getType(13), nullptr);
}

TEST(ComposedTypes, FieldsLieAtTheRunningSum) {
  ComposedType mixed("Mixed");
  ZrfField* flag = mixed.createField("flag", *ZrfTypes::BOOLEAN);
  ZrfField* count = mixed.createField("count", *ZrfTypes::INTEGER);
  EXPECT_EQ(flag->getAddress(), 0);
  // Fields are packed without alignment: the boolean takes 1 byte, so the integer starts at 1 and
  // the size is 1 + 4 = 5.
  EXPECT_EQ(count->getAddress(), 1);
  EXPECT_EQ(mixed.getSize(), 5);

  ComposedType parent("Parent");
  for (int i = 0; i < 4; ++i) parent.createField("f" + std::to_string(i), *ZrfTypes::INTEGER);
  ComposedType child("Child");
  // Inheriting comes before the child's first field so that the field lands behind the parent's
  // four integers, at 4 * 4 = 16. With its 4-byte float the child ends at 20.
  child.inherit(parent);
  ZrfField* own = child.createField("own", *ZrfTypes::FLOAT);
  EXPECT_EQ(own->getAddress(), 16);
  EXPECT_EQ(child.getSize(), 20);
  // getFields lists only the type's own fields; inherited ones have to be reached through
  // getParent.
  EXPECT_EQ(child.getFields().size(), 1u);
  EXPECT_EQ(child.getParent(), &parent);
  EXPECT_EQ(ComposedType("Empty").getSize(), 0);
}

TEST(ComposedTypes, InstancesNeedAnInstantiator) {
  ZrfTypedefSet basic;
  // These four bytes are too short for a header or a string table, so the strings must not be
  // loaded on opening. The reader only serves as a store to pass to createInstance.
  auto store = zrftest::open(basic, {0, 0, 0, 1}, false);
  EXPECT_EQ(errorOf([&] { ZrfTypes::INTEGER->createInstance(*store); }),
            "Can't create an instance of type integer");
  EXPECT_EQ(errorOf([&] { ComposedType("Bare").createInstance(*store); }),
            "Can't create an instance of type Bare");
  auto header = header::ZrfHeader::ZRF_HEADER->createInstance(*store);
  EXPECT_EQ(&header->getZrfType(), header::ZrfHeader::ZRF_HEADER);
}

TEST(GeneratedPattern, DescriptorsAndLayoutFollowTheTable) {
  // The result is dropped; the call sets up the schema's types before their static descriptors are
  // read below.
  zrftest::TestTypedefs::get();
  using zrftest::TestDerived;
  using zrftest::TestRecord;
  EXPECT_EQ(TestRecord::TEST_RECORD->getName(), "TestRecord");
  EXPECT_EQ(TestRecord::label->getAddress(), 5);
  EXPECT_EQ(TestRecord::origin->getType(), zrftest::TestPoint::TEST_POINT);
  EXPECT_EQ(TestRecord::numbers->getAddress(), 29);
  // The derived type's field follows the last base field directly: numbers lies at 29 and takes 4
  // bytes, which gives 33.
  EXPECT_EQ(TestDerived::extra->getAddress(), 33);
  EXPECT_EQ(TestDerived::TEST_DERIVED->getParent(), TestRecord::TEST_RECORD);
  ZrfField* before = TestRecord::count;
  // Running the initializer again must not build new fields, because other code keeps the pointers
  // from the first run.
  TestRecord::initializeType();
  EXPECT_EQ(TestRecord::count, before);
}

}  // namespace
