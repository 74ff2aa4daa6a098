// Record, list and dynamic cursors of generated classes over a file built by
// the writer: re-pointing, member cursors, pools and writer-side refusals.

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "zrf/io/ZrfDynamicHelper.h"
#include "zrf/io/ZrfDynamicList.h"
#include "zrf/io/ZrfStringList.h"
#include "zrfwriter/ZrfWriter.h"
#include "zrftest/TestDerived.h"
#include "zrftest/TestPoint.h"
#include "zrftest/TestRecord.h"
#include "zrftest/TestTypedefs.h"

using namespace zrftest;
using zrf::io::ZrfDynamicHelper;
using zrf::io::ZrfWriter;

namespace {

// A root list of two TestDerived records: each with two points, an origin,
// numbers and a dynamic value; the second record's value names the first.
std::vector<uint8_t> twoRecords() {
  // The list is sized for both records before getNext walks it, and finish runs last because a
  // finished writer refuses further allocation.
  auto w = core::make<ZrfWriter>(TestTypedefs::get());
  auto list = TestDerived::new_TestDerived_list(*w);
  list->allocateNew(2);
  core::Dynamic firstRecord;
  for (int i = 0; i < 2; ++i) {
    // The fields depend on i so that a test can tell which record a cursor is on: counts are 10
    // and 11, extras 0 and -1.
    auto& r = list->getNext<TestDerived>();
    r.setFlag(i == 1);
    r.setCount(10 + i);
    r.setLabel(i ? "second" : "first");
    r.setExtra(-i);
    auto& points = r.createPoints(2);
    for (int k = 0; k < 2; ++k) {
      auto& p = points.getNext<TestPoint>();
      // The x value encodes both indexes: the first record's points get 0 and 1, the second's 10
      // and 11.
      p.setX(i * 10 + k);
      p.setY(0.5);
    }
    r.getOrigin().setX(7);
    r.getOrigin().setY(-7);
    auto& n = r.createNumbers(3);
    // The first record's numbers are all 0, and the second's are 0, 1 and 2.
    for (int k = 0; k < 3; ++k) n.writeInt(k * i);
    if (i == 0) {
      r.setValue(core::Dynamic("text"));
      // A separate object is needed here because r is only the list's cursor and moves on to the
      // second record in the next pass. Setting its address points it at the existing record
      // without allocating another, so the second record's value refers to the first rather than
      // to a copy.
      firstRecord = core::make<TestDerived>(*w);
      firstRecord.as<TestDerived>()->setAddress(r.getAddress());
    } else {
      r.setValue(firstRecord);
    }
  }
  return w->finish(core::Dynamic(list));
}

TEST(Cursors, RecordListHandsOutOneElementAndMembersFollowOnlyTheirGetters) {
  auto r = open(TestTypedefs::get(), twoRecords());
  auto list = r->getRoot().asRef<zrf::io::ZrfList>();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->length(), 2);
  auto& first = list->getNext<TestDerived>();
  EXPECT_EQ(first.getLabel(), "first");
  auto& points = first.getPoints();
  EXPECT_EQ(points.length(), 2);
  auto& p0 = points.getNext<TestPoint>();
  EXPECT_DOUBLE_EQ(p0.getX(), 0);
  auto& second = list->getNext<TestDerived>();
  // Both references name one object, so from here on first reads the second record too. That is
  // why the label of the first was checked before the second getNext.
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.getLabel(), "second");
  EXPECT_EQ(second.getCount(), 11);
  EXPECT_TRUE(second.getFlag());
  EXPECT_EQ(second.getExtra(), -1);
  // The member cursor still walks the first record's points until re-got.
  EXPECT_DOUBLE_EQ(points.getNext<TestPoint>().getX(), 1);
  // Calling the getter on the moved record hands back the same points object but aims it at the
  // second record's list. The next x is therefore 1 * 10 + 0 = 10, not what was left of the first
  // record's points.
  EXPECT_EQ(&second.getPoints(), &points);
  EXPECT_DOUBLE_EQ(points.getNext<TestPoint>().getX(), 10);
  EXPECT_DOUBLE_EQ(second.getOrigin().getY(), -7);
  EXPECT_EQ(&second.getOrigin(), &second.getOrigin());
}

TEST(Cursors, ListGetterTwiceRestartsTheSameCursor) {
  auto r = open(TestTypedefs::get(), twoRecords());
  auto list = r->getRoot().asRef<zrf::io::ZrfList>();
  auto& rec = list->getNext<TestDerived>();
  auto& numbers = rec.getNumbers();
  numbers.readInt();
  numbers.readInt();
  auto& again = rec.getNumbers();
  EXPECT_EQ(&again, &numbers);
  // Elements begin 8 bytes past the list's address. Two 4-byte reads had moved the position to 16
  // past it, so finding 8 again shows that the getter rewound the cursor.
  EXPECT_EQ(again.elementAddress, again.getAddress() + 8);
}

TEST(Cursors, DynamicGetterMakesANewObjectEachTime) {
  auto r = open(TestTypedefs::get(), twoRecords());
  auto list = r->getRoot().asRef<zrf::io::ZrfList>();
  auto& first = list->getNext<TestDerived>();
  EXPECT_EQ(first.getValue().asString(), "text");
  auto& second = list->getNext<TestDerived>();
  // Both reads use the one slot of the second record, so a difference between a and b can only
  // come from the getter building a new object per call.
  core::Dynamic a = second.getValue(), b = second.getValue();
  ASSERT_TRUE(a.as<TestDerived>() && b.as<TestDerived>());
  EXPECT_NE(a.asObject(), b.asObject());
  EXPECT_EQ(a.as<TestDerived>()->getAddress(), b.as<TestDerived>()->getAddress());
  EXPECT_EQ(a.as<TestDerived>()->getLabel(), "first");
}

TEST(Cursors, PoolHandsOutOneCursorPerType) {
  auto r = open(TestTypedefs::get(), twoRecords());
  auto list = r->getRoot().asRef<zrf::io::ZrfList>();
  // Steps over the first record, whose value is text; the pool test needs a slot that holds an
  // object.
  list->getNextObject();
  auto& second = list->getNext<TestDerived>();
  // Read the same slot through a pool twice, then a pooled read elsewhere.
  auto pool = ZrfDynamicHelper::createObjectPool();
  // The slot is the record's own address plus the field's offset. TestRecord's offset also holds
  // for a TestDerived because inherited fields come first in the layout.
  int64_t slot = second.getAddress() + TestRecord::value->getAddress();
  core::Dynamic a = ZrfDynamicHelper::readDynamicUsingPool(*r, slot, pool);
  core::Dynamic b = ZrfDynamicHelper::readDynamicUsingPool(*r, slot, pool);
  // The second read reuses the pooled cursor, so a and b are the same object. Code that needs two
  // values of one type side by side must not read them through one pool, since re-pointing one
  // would move the other.
  EXPECT_EQ(a.asObject(), b.asObject());
  EXPECT_EQ(pool.size(), 1u);
}

TEST(Cursors, CursorKeepsItsFileAlive) {
  core::Ref<TestDerived> kept;
  {
    auto r = open(TestTypedefs::get(), twoRecords());
    auto list = r->getRoot().asRef<zrf::io::ZrfList>();
    // When the block ends, the local reader and list handles are gone. The label can be read
    // afterwards only if the record itself holds on to the reader it was made with.
    kept = core::make<TestDerived>(*r);
    kept->setAddress(list->getNextObject().getAddress());
  }
  EXPECT_EQ(kept->getLabel(), "first");
}

TEST(Cursors, EveryWriterSideOperationFailsOnAReaderAndChangesNothing) {
  // This copy stays untouched because open takes its bytes by value, so it can be compared with
  // the reader's bytes at the end.
  auto bytes = twoRecords();
  auto r = open(TestTypedefs::get(), bytes);
  auto list = r->getRoot().asRef<zrf::io::ZrfList>();
  auto& rec = list->getNext<TestDerived>();
  const std::string write = "Can't write on an ZRF reader";
  EXPECT_EQ(errorOf([&] { rec.setFlag(true); }), write);
  EXPECT_EQ(errorOf([&] { rec.setCount(1); }), write);
  EXPECT_EQ(errorOf([&] { rec.setLabel("x"); }), write);
  EXPECT_EQ(errorOf([&] { rec.setExtra(1); }), write);
  // Null and list values too, which a writer takes as lists.
  for (const core::Dynamic& v : {core::Dynamic(1), core::Dynamic(), core::Dynamic(list)})
    EXPECT_EQ(errorOf([&] { rec.setValue(v); }), write);
  EXPECT_EQ(errorOf([&] { rec.getOrigin().setX(1); }), write);
  EXPECT_EQ(errorOf([&] { rec.createPoints(1); }), "Can't allocate new objects when reading");
  EXPECT_EQ(errorOf([&] { rec.createNumbers(1); }), "Can't allocate new objects when reading");
  // The address is taken before the refused allocation to show that the cursor is not re-pointed
  // when allocateNew fails.
  int32_t at = rec.getAddress();
  EXPECT_EQ(errorOf([&] { rec.allocateNew(); }), "Can't allocate on an ZRF reader");
  EXPECT_EQ(rec.getAddress(), at);
  EXPECT_EQ(errorOf([&] { rec.getNumbers().writeInt(3); }), write);
  EXPECT_EQ(rec.getNumbers().elementAddress, rec.getNumbers().getAddress() + 8);
  EXPECT_EQ(r->bytes(), bytes);
}

}  // namespace
