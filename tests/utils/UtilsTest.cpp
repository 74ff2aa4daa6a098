/*
 * Exercises the static helpers of Utils, from list search and number maths to display-list walks,
 * mostly through direct C++ calls. Where a default argument or the runtime's own error matters, a
 * test goes through the reflection layer instead, looking the function up by name and passing
 * fewer arguments or a null. The fixture registers the classes first, since those lookups need
 * them. Utils keeps its camera, volume, scratch points and clock mark in statics shared by the
 * whole process, so a test that changes them has to set its own starting values or reset them.
 */
#include <gtest/gtest.h>

#include "utils/UtilsTestSupport.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tilemap.h"
#include "platform/sys/Timer.h"
#include "utils/Utils.h"

using namespace com::tessary::utils;
namespace display = platform::display;
using core::Dynamic;

namespace {

class UtilsTest : public ::testing::Test {
 protected:
  // Runs before each test, but the support header guards the work with a function-local static, so
  // the classes are registered once per process.
  void SetUp() override { utils_test::registerClasses(); }
  static core::Ref<core::Array> list(std::vector<Dynamic> items) {
    return core::make<core::Array>(std::move(items));
  }
  // Calls a static of Utils by name, as the runtime would. Trailing arguments may be left out:
  // call("next", {"c", abc}) passes no loop flag and still gets an answer from the default.
  static Dynamic call(const char* name, std::vector<Dynamic> args) {
    return core::callStatic(Utils::staticClass(), core::Name(name), core::Args(args));
  }
};

TEST_F(UtilsTest, SearchesUseTheRuntimesEquality) {
  auto fn = core::Function::make([](core::Args) { return Dynamic(); });
  auto other = core::Function::make([](core::Args) { return Dynamic(); });
  // Integers and floats are mixed on purpose: searching for 2 must find 2.0 at index 1. The two
  // functions have identical bodies but are separate objects, so only fn itself is found, and a
  // null finds the null at index 5.
  auto values = list({1, 2.0, 3, "b", Dynamic(fn), Dynamic()});
  EXPECT_EQ(Utils::indexOf(*values, 2), 1);
  EXPECT_EQ(Utils::indexOf(*values, std::string("b")), 3);
  EXPECT_EQ(Utils::indexOf(*values, Dynamic(fn)), 4);
  EXPECT_EQ(Utils::indexOf(*values, Dynamic(other)), -1);
  EXPECT_EQ(Utils::indexOf(*values, Dynamic()), 5);
  EXPECT_EQ(Utils::indexOf(*values, "c"), -1);
  EXPECT_TRUE(Utils::contains(values.get(), 3.0));
  EXPECT_FALSE(Utils::contains(values.get(), Dynamic(other)));
  EXPECT_FALSE(Utils::contains(nullptr, 1));
  // A null list simply contains nothing, while indexOf by name on a null list raises an error the
  // runtime can catch.
  EXPECT_FALSE(call("contains", {Dynamic(), 1}).toBool());
  EXPECT_EQ(call("indexOf", {Dynamic(values), 3}).toInt(), 2);
  EXPECT_THROW(call("indexOf", {Dynamic(), 3}), core::ThrownString);
}

TEST_F(UtilsTest, BoundMethodsAreFoundByObjectAndMethod) {
  auto target = core::make<core::Array>();
  // The address of key stands for the method, so both bound functions must be given the same
  // variable; its value is not used here.
  const int key = 0;
  auto first = core::Function::bound(target.get(), &key, [](core::Args) { return Dynamic(); });
  auto second = core::Function::bound(target.get(), &key, [](core::Args) { return Dynamic(); });
  auto listeners = list({1, Dynamic(first)});
  // first and second are different objects, yet second finds first because object and method
  // agree. This is what lets a listener be found again from a freshly bound function.
  EXPECT_EQ(Utils::indexOf(*listeners, Dynamic(second)), 1);
  EXPECT_TRUE(Utils::contains(listeners.get(), Dynamic(second)));
}

TEST_F(UtilsTest, RemovalAndClearingWorkInPlace) {
  auto values = list({"a", "b", "a", "a"});
  // The last two "a" entries are neighbours, at indexes 2 and 3. A forward loop that removes an
  // entry and then still advances would step over one of them.
  Utils::removeValueFromArray(values, "a");
  EXPECT_EQ(values->items(), (std::vector<Dynamic>{"b"}));
  Utils::clear(values);
  EXPECT_TRUE(values->empty());
}

TEST_F(UtilsTest, NextAndPrevWalkTheOptions) {
  auto abc = list({"a", "b", "c"});
  // One call per row: the value to start from, whether to wrap at the ends, and the option
  // expected back.
  struct Case {
    const char* op;
    const char* current;
    bool loop;
    const char* expected;
  };
  // The value "x" is not in the list. Going forward it gives the first option either way. Going
  // back with wrapping gives "b", which is what index -1 stepped to -2 and wrapped by a length of
  // 3 comes to, namely 1; without wrapping it stops at "a".
  const Case cases[] = {
      {"next", "b", true, "c"},  {"next", "c", true, "a"},  {"next", "c", false, "c"},
      {"next", "x", true, "a"},  {"next", "x", false, "a"}, {"prev", "b", true, "a"},
      {"prev", "a", true, "c"},  {"prev", "a", false, "a"}, {"prev", "x", true, "b"},
      {"prev", "x", false, "a"},
  };
  for (const Case& c : cases) {
    Dynamic got = std::string(c.op) == "next" ? Utils::next(c.current, abc, c.loop)
                                              : Utils::prev(c.current, abc, c.loop);
    EXPECT_EQ(got.asString(), c.expected) << c.op << " " << c.current << " " << c.loop;
  }
  // An empty list has no option to return, so both directions give null instead of indexing into
  // it.
  EXPECT_TRUE(Utils::next("a", list({})).isNull());
  EXPECT_TRUE(Utils::prev("a", list({})).isNull());
  // With a single option, -2 has to wrap by more than one length to reach index 0; adding the
  // length once would leave -1.
  EXPECT_EQ(Utils::prev("x", list({"only"})).asString(), "only");
  // No loop flag is passed and "c" still wraps to "a", so wrapping is the default.
  EXPECT_EQ(call("next", {"c", Dynamic(abc)}).asString(), "a");
  EXPECT_EQ(Utils::swap("a", "a", "b").asString(), "b");
  // A value that is neither of the two gives the first one.
  EXPECT_EQ(Utils::swap("c", "a", "b").asString(), "a");
}

TEST_F(UtilsTest, TextAndMapHelpers) {
  EXPECT_TRUE(Utils::toBoolean("true"));
  // Only the exact lower-case text counts as true here; a null is false and does not raise.
  EXPECT_FALSE(Utils::toBoolean("True"));
  EXPECT_FALSE(Utils::toBoolean(Dynamic()));
  auto map = core::make<core::StringMap>();
  map->set("one", 1);
  map->set("two", 2.0);
  // The integer 2 matches the stored 2.0, the same numeric equality as in the list searches.
  EXPECT_TRUE(Utils::mapContainsValue(map, 2));
  EXPECT_FALSE(Utils::mapContainsValue(map, 3));
  EXPECT_EQ(Utils::mapCount(map), 2);
  EXPECT_EQ(Utils::mapToList(map, "keys")->items(), (std::vector<Dynamic>{"one", "two"}));
  // The selector is case-sensitive: "keys" lists the keys, and "Keys" falls through to the values.
  EXPECT_EQ(Utils::mapToList(map, "Keys")->items(), (std::vector<Dynamic>{1, 2.0}));
  auto copy = Utils::copyMap(map);
  EXPECT_NE(copy.get(), map.get());
  EXPECT_EQ(copy->size(), 2u);
  auto nested = list({Dynamic(list({1}))});
  Dynamic cloned = Utils::clone(Dynamic(nested));
  // Compares the inner lists, not the outer ones, because a shallow copy would also have a new
  // outer list.
  EXPECT_NE(cloned.as<core::Array>()->get(0).asObject(), nested->get(0).asObject());
}

TEST_F(UtilsTest, NumberHelpers) {
  // Negative zero and NaN are neither above nor below zero, so both give 0.
  EXPECT_EQ(Utils::sign(-0.0), 0);
  EXPECT_EQ(Utils::sign(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(Utils::sign(-3), -1);
  EXPECT_EQ(Utils::approach(3, 10, 4), 7);
  // A full step from 9 would reach 13; approach stops at the target and never passes it.
  EXPECT_EQ(Utils::approach(9, 10, 4), 10);
  EXPECT_EQ(Utils::approach(10, 3, 4), 6);
  EXPECT_EQ(Utils::lerp(10, 20, 0.25), 12.5);
  // Without a ratio the result is the end value, so the default ratio is 1.
  EXPECT_EQ(call("lerp", {10, 20}).toFloat(), 20);
  EXPECT_EQ(Utils::clamp(5, 0, 3), 3);
  // The bounds may come in either order: 3 and 0 limit the value just as 0 and 3 do.
  EXPECT_EQ(Utils::clamp(5, 3, 0), 3);
  EXPECT_EQ(Utils::clamp(-1, 3, 0), 0);
  // 15 is one and a half times the source range of 0 to 10, so scale extrapolates to 150, where
  // scaleClamp stops at 100.
  EXPECT_EQ(Utils::scale(15, 0, 10, 0, 100), 150);
  EXPECT_EQ(Utils::scaleClamp(15, 0, 10, 0, 100), 100);
  // An empty source range divides by zero: 0/0 gives NaN here and 1/0 gives infinity below.
  // Neither is turned into a number or an error.
  EXPECT_TRUE(std::isnan(Utils::scale(1, 1, 1, 0, 1)));
  EXPECT_TRUE(std::isinf(Utils::scale(2, 1, 1, 0, 1)));
}

TEST_F(UtilsTest, FramesAlwaysEnd) {
  auto ints = [](const core::Ref<core::Array>& a) {
    std::vector<int> out;
    for (const Dynamic& d : a->items()) out.push_back(d.toInt());
    return out;
  };
  // The third argument is the number of frames skipped between two kept ones, so 2 means a step of
  // 3: 1, 4, 7. A start above the end counts down.
  EXPECT_EQ(ints(Utils::frames(1, 7, 2)), (std::vector<int>{1, 4, 7}));
  EXPECT_EQ(ints(Utils::frames(5, 1, 1)), (std::vector<int>{5, 3, 1}));
  EXPECT_EQ(ints(Utils::frames(4, 4)), (std::vector<int>{4}));
  // A negative skip is treated like none; used as it stands, -3 would make a step of -2 and walk
  // away from the end.
  EXPECT_EQ(ints(Utils::frames(1, 5, -3)), (std::vector<int>{1, 2, 3, 4, 5}));
  // The end is the largest 32-bit integer, so a loop that increments first and compares afterwards
  // would overflow instead of ending.
  EXPECT_EQ(ints(Utils::frames(2147483645, 2147483647)),
            (std::vector<int>{2147483645, 2147483646, 2147483647}));
  // The smallest integer is written as a subtraction because 2147483648 does not fit an int as a
  // literal.
  EXPECT_EQ(ints(Utils::frames(-2147483647 - 1, -2147483647, 0)),
            (std::vector<int>{-2147483647 - 1, -2147483647}));
  EXPECT_EQ(call("frames", {1, 3}).as<core::Array>()->size(), 3u);
}

TEST_F(UtilsTest, AnglesAndDistances) {
  // Exact comparison on purpose: the conversion to degrees is slightly off, and callers see those
  // digits. The result is 360 less about 90.0000000000027, half of the 180.00000000000534 below,
  // since negative angles are moved up by a full turn.
  EXPECT_EQ(Utils::angle(0, 0, 0, -1), 269.9999999999973);
  EXPECT_EQ(Utils::angle(0, 0, -1, 0), 180.00000000000534);
  EXPECT_EQ(Utils::angle(3, 3, 3, 3), 0);
  EXPECT_EQ(Utils::distance(3, 4), 5);
  EXPECT_EQ(call("distanceSquared", {3, 4}).toFloat(), 25);
  // Each rectangle is x, y, width, height. Touching edges give 0; gaps of 3 and 4 give 5 by
  // Pythagoras; when the rectangles overlap along x, as in the third case, only the gap of 5 along
  // y counts.
  EXPECT_EQ(Utils::distanceRects(0, 0, 10, 10, 10, 0, 10, 10), 0);
  EXPECT_EQ(Utils::distanceRects(0, 0, 10, 10, 13, 14, 5, 5), 5);
  EXPECT_EQ(Utils::distanceRects(0, 0, 10, 10, 2, 15, 5, 5), 5);
  EXPECT_EQ(Utils::distanceRectPoint(5, 5, 0, 0, 10, 10), 0);
  EXPECT_EQ(Utils::distanceRectPoint(13, 14, 0, 0, 10, 10), 5);
  EXPECT_EQ(Utils::distanceRectPoint(5, -3, 0, 0, 10, 10), 3);
}

TEST_F(UtilsTest, MovingObjectsRunTheirAccessorsAndUseTheScratchPoint) {
  // A display object's x and y are accessors.
  auto sprite = core::make<display::Sprite>();
  // The target is 5 away and the default step is 1, so the sprite moves by 3/5 and 4/5. The shared
  // point keeps the 0.6 afterwards, so a caller cannot store its own data there across this call.
  Utils::stepTowards(sprite.get(), 3, 4);
  EXPECT_DOUBLE_EQ(sprite->x(), 0.6);
  EXPECT_DOUBLE_EQ(sprite->y(), 0.8);
  EXPECT_DOUBLE_EQ(Utils::point->x, 0.6);
  // The remaining distance is 4, less than the step of 5, so the sprite lands exactly on the
  // target instead of passing it.
  Utils::stepTowards(sprite.get(), 3, 4, 5);
  EXPECT_EQ(sprite->x(), 3);
  EXPECT_EQ(sprite->y(), 4);

  auto p = core::make<PointObject>(10, 0);
  auto origin = core::make<PointObject>(0, 0);
  // The last argument is a maximum distance: a point 10 away is pulled in to 4, while one already
  // within 20 is left where it is.
  Utils::anchorTo(p.get(), origin.get(), 4);
  EXPECT_EQ(p->x, 4);
  Utils::anchorTo(p.get(), origin.get(), 20);
  EXPECT_EQ(p->x, 4);
  p->setTo(10, 0);
  Utils::rotateAround(p.get(), origin.get(), 90);
  EXPECT_NEAR(p->x, 0, 1e-9);
  EXPECT_NEAR(p->y, 10, 1e-9);
  // With false the angle is absolute, not added to the current one: the point keeps its distance
  // of 10 and goes to angle 0.
  Utils::rotateAround(p.get(), origin.get(), 0, false);
  EXPECT_NEAR(p->x, 10, 1e-9);
  EXPECT_NEAR(p->y, 0, 1e-9);
  // The position is set from the origin, not added to the old x of 10: 2 times the cosine of 180
  // degrees is -2.
  call("angleXY", {Dynamic(p), 180, 2});
  EXPECT_NEAR(p->x, -2, 1e-9);
  // The padding of 1 narrows the rectangle to 1..9, so -2 comes back as 1 and not 0.
  Utils::clampInRect(p.get(), 0, 0, 10, 10, 1);
  EXPECT_EQ(p->x, 1);
  EXPECT_THROW(call("stepTowards", {Dynamic(), 1, 1}), core::ThrownString);
}

TEST_F(UtilsTest, CameraVolumePanAndTime) {
  Utils::setCamera(3, 4);
  EXPECT_EQ(Utils::camera->y, 4);
  Utils::resetCamera();
  EXPECT_EQ(Utils::camera->x, 0);
  // The setters clamp, return the value that was kept and copy it into the shared sound transform:
  // volume stops at 0 from below, pan at -1 and 1.
  EXPECT_EQ(Utils::set_volume(-2), 0);
  EXPECT_EQ(Utils::get_volume(), 0);
  EXPECT_EQ(Utils::_soundTransform.volume, 0);
  EXPECT_EQ(Utils::set_pan(3), 1);
  EXPECT_EQ(Utils::set_pan(-3), -1);
  EXPECT_EQ(Utils::_soundTransform.pan, -1);
  const core::Class& cls = Utils::staticClass();
  core::setStatic(cls, "volume", 0.5);
  EXPECT_EQ(core::getStatic(cls, "volume").toFloat(), 0.5);
  // Writing time by name reaches _time, yet reading time by name gives 0, so the two directions do
  // not share a value.
  core::setStatic(cls, "time", 7.5);
  EXPECT_EQ(Utils::_time, 7.5);
  EXPECT_EQ(core::getStatic(cls, "time").toFloat(), 0);
  // The manual clock makes the elapsed times exact. timeFlag returns the seconds since its
  // previous call and moves the mark, so 2500 ms gives 2.5, an immediate second call 0, and 250 ms
  // more 0.25.
  platform::sys::setManualClock(true);
  platform::sys::setTime(2500);
  // Clears the 7.5 written above, which would otherwise shift the first elapsed time.
  Utils::_time = 0;
  EXPECT_EQ(Utils::timeFlag(), 2.5);
  EXPECT_EQ(Utils::timeFlag(), 0);
  platform::sys::advanceTime(250);
  EXPECT_EQ(Utils::timeFlag(), 0.25);
  // The clock mode and the statics outlive this test, so both are put back for the tests that
  // follow.
  platform::sys::setManualClock(false);
  Utils::resetStatics();
}

TEST_F(UtilsTest, ColourHelpers) {
  // Half of 255 is 127.5, cut down to 0x7F in each colour channel; alpha is FF on both sides and
  // stays so. The casts are needed because an opaque colour is negative as a signed 32-bit
  // integer.
  EXPECT_EQ(Utils::colorLerp(static_cast<int32_t>(0xFF000000u), -1, 0.5), static_cast<int32_t>(0xFF7F7F7Fu));
  EXPECT_EQ(call("colorLerp", {1, 2}).toInt(), 2);
  // The ratio is clamped, so -2 acts like 0 and gives the first colour.
  EXPECT_EQ(Utils::colorLerp(1, 2, -2), 1);
  EXPECT_EQ(Utils::getColorRGB(255, 255, 255), 0xFFFFFF);
  // Channels are not limited to 255: 256 shifted left by 16 spills into the alpha bits.
  EXPECT_EQ(Utils::getColorRGB(256, 0, 0), 0x1000000);
  EXPECT_EQ(Utils::getRed(static_cast<int32_t>(0x80AABBCCu)), 0xAA);
  EXPECT_EQ(Utils::getGreen(static_cast<int32_t>(0x80AABBCCu)), 0xBB);
  EXPECT_EQ(Utils::getBlue(static_cast<int32_t>(0x80AABBCCu)), 0xCC);
  EXPECT_EQ(Utils::convertColor(static_cast<int32_t>(0xFF336699u)), 0x336699);
  EXPECT_EQ(Utils::convertColor(0x00336699), 0x336699);
  // The results match adding 0x1000000 to a negative input: FF in the top byte wraps round to 00,
  // but 80 becomes 81. Only a fully opaque colour loses its alpha this way.
  EXPECT_EQ(Utils::convertColor(static_cast<int32_t>(0x80000000u)), static_cast<int32_t>(0x81000000u));
}

TEST_F(UtilsTest, ApplyToAllChildrenVisitsDescendantsFirstAndKeepsItsCount) {
  auto root = core::make<display::Sprite>();
  auto inner = core::make<display::Sprite>();
  auto leaf = core::make<display::Sprite>();
  inner->addChild(leaf);
  root->addChild(inner);
  root->addChild(core::make<display::Sprite>());
  root->addChild(core::make<display::Sprite>());
  // These pointers are only counted or compared, never followed: the unnamed sprites are owned by
  // the root alone and may be gone once removed from it.
  std::vector<core::Object*> seen;
  int nulls = 0;
  // Captures by reference, which holds because the function is only called while
  // applyToAllChildren runs.
  auto f = core::Function::make([&](core::Args a) {
    core::Object* child = core::arg(a, 0).asObject();
    if (!child) {
      ++nulls;
      return Dynamic();
    }
    seen.push_back(child);
    // Removing the current child of the root shortens the list under the walk.
    auto* obj = static_cast<display::DisplayObject*>(child);
    if (obj->parent() == root.get()) root->removeChild(obj);
    return Dynamic();
  });
  // The root starts with three children and the count of 3 is kept. Position 0 gives leaf and then
  // inner, which is removed; position 1 now holds the last sprite, which is removed too; position
  // 2 is empty and the function gets a null. That makes four calls.
  Utils::applyToAllChildren(root.get(), f);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], leaf.get());
  EXPECT_EQ(seen[1], inner.get());
  EXPECT_EQ(seen.size() + static_cast<size_t>(nulls), 4u);
  EXPECT_GT(nulls, 0);
}

TEST_F(UtilsTest, RemoveAllChildrenEmptiesNestedContainersAndTileMaps) {
  auto root = core::make<display::Sprite>();
  auto holder = core::make<display::Sprite>();
  auto tiles = core::make<display::Tilemap>(32, 32);
  // Tiles are not display children, so they need clearing of their own; numChildren would not show
  // them left behind.
  for (int i = 0; i < 3; ++i) tiles->addTile(display::Tile{});
  holder->addChild(tiles);
  root->addChild(holder);
  // The local references keep holder and tiles alive after they are detached, so their state can
  // still be checked.
  Utils::removeAllChildren(root.get());
  EXPECT_EQ(root->numChildren(), 0);
  EXPECT_EQ(holder->numChildren(), 0);
  EXPECT_EQ(tiles->numTiles(), 0);
  EXPECT_EQ(tiles->parent(), nullptr);
  EXPECT_EQ(holder->parent(), nullptr);
}

TEST_F(UtilsTest, DemouseSwitchesContainersOffButLeavesEmptyOnes) {
  auto root = core::make<display::Sprite>();
  auto child = core::make<display::Sprite>();
  root->addChild(child);
  // The root has a child and is switched off; the child has none of its own, so both its flags
  // stay on.
  Utils::demouse(root.get());
  EXPECT_FALSE(root->mouseEnabled());
  EXPECT_FALSE(root->mouseChildren());
  EXPECT_TRUE(child->mouseEnabled());
  EXPECT_TRUE(child->mouseChildren());
}

TEST_F(UtilsTest, AnchorPointIsTheNegatedCornerOfTheOwnBounds) {
  auto sprite = core::make<display::Sprite>();
  sprite->graphics().beginFill(0xFF0000);
  sprite->graphics().drawRect(-16, -8, 32, 32);
  sprite->graphics().endFill();
  // Moving the sprite must not change the result. Bounds taken in the parent's space would start
  // at 84 and give -84 instead of 16.
  sprite->setX(100);
  auto anchor = Utils::getAnchorPoint(sprite.get());
  EXPECT_EQ(anchor->x, 16);
  EXPECT_EQ(anchor->y, 8);
}

TEST_F(UtilsTest, ResetMakesNewScratchObjectsAndOldHoldersKeepTheirs) {
  // Holding the old objects also keeps their addresses in use, so the new ones cannot land there
  // and the pointer comparisons below mean something.
  core::Ref<PointObject> oldZero = Utils::zero;
  core::Ref<PointObject> oldPoint = Utils::point;
  Utils::_volume = 0.3;
  Utils::resetStatics();
  EXPECT_NE(Utils::zero.get(), oldZero.get());
  EXPECT_NE(Utils::point.get(), oldPoint.get());
  EXPECT_EQ(oldZero->x, 0);
  EXPECT_EQ(Utils::_volume, 1);
  // The lookup by name has to see the new object too, not one remembered from before the reset.
  EXPECT_EQ(core::getStatic(Utils::staticClass(), "zero").asObject(), Utils::zero.get());
}

TEST_F(UtilsTest, TheCollisionRecordIsMadeByNameOnceItsClassExists) {
  // This library does not register the record's class; without it the
  // static stays null instead of failing.
  if (core::Class::forName("com.tessary.models.actor.Collision")) GTEST_SKIP() << "record class linked in";
  // Resetting runs the creation by name again, now with the class known to be absent.
  Utils::resetStatics();
  EXPECT_EQ(Utils::collision, nullptr);
  EXPECT_TRUE(core::getStatic(Utils::staticClass(), "collision").isNull());
}

TEST_F(UtilsTest, FlatNamesAndAssetClasses) {
  // Slash, dash and dot each become an underscore, and letter case is kept.
  EXPECT_EQ(Utils::getFlatName("config/game-config.json"), "config_game_config_json");
  EXPECT_EQ(Utils::getFlatName("a.b/c-d.e"), "a_b_c_d_e");
  EXPECT_EQ(Utils::getFlatName("Config/Game"), "Config_Game");
  EXPECT_EQ(Utils::getAssetClass("config/game-config.json"), nullptr);
}

}  // namespace
