// Cursor rules of the generated classes over a file written through their own
// setters: member cursors, dynamic getters, pools, inline members, and every
// writer-side operation refused on a reader.

#include <gtest/gtest.h>

#include "Files.h"
#include "core/Class.h"
#include "core/Reflect.h"
#include "io/zrf/RecordClasses.h"
#include "io/zrf/RecordSchema.h"
#include "io/zrf/Typedefs.h"
#include "io/zrf/ZrfMusic.h"
#include "io/zrf/game/ZrfCollisionShape.h"
#include "io/zrf/game/ZrfGame.h"
#include "io/zrf/game/autotile/ZrfAutotileFormat.h"
#include "io/zrf/game/autotile/ZrfCorners.h"
#include "io/zrf/scene/physics/ZrfRegion.h"
#include "io/zrf/shape/ZrfCircle.h"
#include "io/zrf/shape/ZrfPoint.h"
#include "zrf/core/ComposedType.h"
#include "zrf/io/ZrfDynamicHelper.h"
#include "zrf/io/ZrfDynamicList.h"
#include "zrf/registerClasses.h"
#include "zrfwriter/ZrfWriter.h"

using namespace com::tessary::io::zrf;
using zrf::io::ZrfWriter;

namespace {

// A game whose first shape has three points and whose first autotile format
// has one corners record; the root list of resources holds two sounds.
std::vector<uint8_t> gameFile() {
  // Builds the file from the root down: each create call fixes the length of a list, and getNext
  // then steps through its slots to fill them.
  auto w = core::make<ZrfWriter>(Typedefs::get());
  auto g = core::make<game::ZrfGame>(*w);
  g->allocateNew();
  auto& shapes = g->createShapes(2);
  for (int s = 0; s < 2; ++s) {
    auto& shape = shapes.getNext<game::ZrfCollisionShape>();
    shape.setId(s);
    auto& points = shape.createPoints(3);
    // The x values tell both the shape and the point: shape 0 holds 0, 1, 2 and shape 1 holds 100,
    // 101, 102, so a cursor left on the wrong shape shows in the value it reads.
    for (int i = 0; i < 3; ++i) points.getNext<shape::ZrfPoint>().setX(s * 100 + i);
  }
  auto& formats = g->createAutotileFormats(1);
  auto& format = formats.getNext<game::autotile::ZrfAutotileFormat>();
  auto& corners = format.createCorners(1).getNext<game::autotile::ZrfCorners>();
  // The four corners are stored inside the corners record, so they are reached through getters and
  // need no create call.
  corners.getTopLeft().setX(1);
  corners.getTopRight().setX(2);
  corners.getBottomLeft().setX(3);
  corners.getBottomRight().setX(4);
  return w->finish(core::Dynamic(g));
}

// A list hands out one element object and moves it, so a reference from getNext shows whichever
// element was fetched last. Code that needs two elements at once can't keep two such references.
TEST(EngineCursors, ListGetterTwiceIsOneCursorRestarted) {
  auto r = iotest::read(gameFile());
  auto g = r->getRoot().asRef<game::ZrfGame>();
  ASSERT_TRUE(g);
  auto& shapes = g->getShapes();
  auto& first = shapes.getNext<game::ZrfCollisionShape>();
  // Has to be read before the next getNext, after which this same reference stands on shape 1.
  EXPECT_EQ(first.getPoints().length(), 3);
  auto& second = shapes.getNext<game::ZrfCollisionShape>();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.getId(), 1);
  EXPECT_DOUBLE_EQ(second.getPoints().getNext<shape::ZrfPoint>().getX(), 100);
  // The comparison also rewinds: asking for the list again returns the same cursor set back to its
  // start, which is why the next line finds shape 0 and not the end of the list.
  EXPECT_EQ(&g->getShapes(), &shapes);
  EXPECT_EQ(shapes.getNext<game::ZrfCollisionShape>().getId(), 0);
}

TEST(EngineCursors, TheFourCornersCanBeHeldAtOnce) {
  auto r = iotest::read(gameFile());
  auto g = r->getRoot().asRef<game::ZrfGame>();
  auto& c = g->getAutotileFormats()
                .getNext<game::autotile::ZrfAutotileFormat>()
                .getCorners()
                .getNext<game::autotile::ZrfCorners>();
  // Unlike list elements, each inline member has a cursor object of its own, so fetching one
  // corner doesn't move another. A shared cursor would make all four pointers read 4, the value of
  // the last one fetched.
  shape::ZrfPoint* points[] = {&c.getTopLeft(), &c.getTopRight(), &c.getBottomLeft(), &c.getBottomRight()};
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(points[i]->getX(), i + 1);
  EXPECT_EQ(&c.getTopLeft(), points[0]);
}

TEST(EngineCursors, DynamicShapeGetterMakesTwoObjectsAndPoolsReuseOne) {
  auto w = core::make<ZrfWriter>(Typedefs::get());
  auto region = core::make<scene::physics::ZrfRegion>(*w);
  region->allocateNew();
  auto circle = core::make<shape::ZrfCircle>(*w);
  circle->allocateNew();
  circle->setRadius(8);
  region->setShape(core::Dynamic(circle));
  auto sounds = core::make<zrf::io::ZrfDynamicList>(*w);
  auto a = core::make<ZrfMusic>(*w), b = core::make<ZrfMusic>(*w);
  a->allocateNew();
  a->setVolume(10);
  b->allocateNew();
  b->setVolume(20);
  // The list mixes record types, and the reads below depend on this order: two music records for
  // the pool, then the region.
  sounds->allocateNew(3);
  sounds->writeObject(core::Dynamic(a));
  sounds->writeObject(core::Dynamic(b));
  sounds->writeObject(core::Dynamic(region));
  auto r = iotest::read(w->finish(core::Dynamic(sounds)), false);
  auto list = r->getRoot().asRef<zrf::io::ZrfDynamicList>();
  auto pool = zrf::io::ZrfDynamicHelper::createObjectPool();
  core::Dynamic first = list->readObjectUsingPool(pool);
  EXPECT_EQ(first.as<ZrfMusic>()->getVolume(), 10);
  // The pool already holds a music object, so the second read moves that one instead of making
  // another. The handle from the first read now shows volume 20, which means a pooled result is
  // good only until the next read of its type.
  core::Dynamic second = list->readObjectUsingPool(pool);
  EXPECT_EQ(first.asObject(), second.asObject());
  EXPECT_EQ(first.as<ZrfMusic>()->getVolume(), 20);
  auto readRegion = list->readObject().asRef<scene::physics::ZrfRegion>();
  ASSERT_TRUE(readRegion);
  // A getter for a field of varying type makes a new object at each call, so both results stay
  // usable side by side over the same circle.
  core::Dynamic s1 = readRegion->getShape(), s2 = readRegion->getShape();
  ASSERT_TRUE(s1.as<shape::ZrfCircle>());
  EXPECT_NE(s1.asObject(), s2.asObject());
  EXPECT_DOUBLE_EQ(s2.as<shape::ZrfCircle>()->getRadius(), 8);
}

// Every set<Field>, create<Field> and allocateNew of every record class, called
// by name on a reader, raises its message and leaves the bytes as they were.
TEST(EngineCursors, EveryWriterSideOperationFailsOnAReader) {
  zrf::registerClasses();
  registerClasses();
  auto bytes = gameFile();
  auto r = iotest::read(bytes);
  int calls = 0, expectedCalls = 0;
  for (const auto& t : RecordSchema::get().types()) {
    // An inline field has neither a setter nor a create method, and any other field has exactly
    // one of the two. A type with five fields, one of them inline, therefore adds four calls, and
    // allocateNew makes it five.
    for (const auto& f : t.fields) expectedCalls += f.value.kind == RecordSchema::Kind::Inline ? 0 : 1;
    ++expectedCalls;  // allocateNew
    const core::Class* cls = core::Class::forName(t.dottedName);
    ASSERT_TRUE(cls) << t.dottedName;
    auto record = Typedefs::get().getType(t.typecode)->createInstance(*r);
    // Puts the cursor on a known address, so that the check after each call can tell whether a
    // refused operation moved it.
    record->setAddress(24);
    for (const std::string& name : cls->methodNames()) {
      std::string expected;
      // setAddress starts with "set" as well but only moves the cursor, which a reader allows.
      if (name.rfind("set", 0) == 0 && name != "setAddress")
        expected = "Can't write on an ZRF reader";
      else if (name.rfind("create", 0) == 0)
        expected = "Can't allocate new objects when reading";
      else if (name == "allocateNew")
        expected = "Can't allocate on an ZRF reader";
      else
        continue;
      core::Dynamic args[] = {core::Dynamic(1)};
      // Stays empty when nothing is thrown, so an operation that wrongly succeeds fails the
      // comparison with its message.
      std::string raised;
      try {
        core::callMethod(*record, core::Name(name), core::Args(args));
      } catch (const core::ThrownString& e) {
        raised = e.text();
      }
      EXPECT_EQ(raised, expected) << t.name << "." << name;
      EXPECT_EQ(record->getAddress(), 24);
      ++calls;
    }
  }
  // Without this count, a method missing from the reflected names would be skipped unnoticed.
  EXPECT_EQ(calls, expectedCalls);
  // The reader was given a copy of the bytes, so the local vector still holds them as they were
  // before the calls.
  EXPECT_EQ(r->bytes(), bytes);
}

}  // namespace
