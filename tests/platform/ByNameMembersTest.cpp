// The object forms of the display kit's plain values (points, rectangles,
// matrices, sound transforms) and of the render context, reached by name: a
// table of their members, and what a handle on a holder's own value does.

#include <gtest/gtest.h>

#include "PlatformTestEnvironment.h"
#include "core/ThrownString.h"
#include "core/ValueRef.h"
#include "platform/app/WindowObject.h"
#include "platform/geom/Matrix.h"
#include "platform/media/SoundTransform.h"
#include "platform/render/GL.h"
#include "platform/render/Renderer.h"
#include "platform/render/RendererRef.h"
#include "support/ByNameRows.h"

namespace {

using core::Dynamic;
namespace pg = platform::geom;
namespace pr = platform::render;

// These are the full names under which the classes are looked up, so they must match the
// registered names exactly, as the getClass().name() check further down shows.
const char* const kPoint = "platform.geom.Point";
const char* const kRect = "platform.geom.Rectangle";
const char* const kMatrix = "platform.geom.Matrix";
const char* const kSound = "platform.media.SoundTransform";

// The Point is a temporary, so the Dynamic has to hold a value of its own. The table below relies
// on this, because its arguments are used long after this call returns.
Dynamic pointValue(double x, double y) { return core::wrapValue(pg::Point(x, y)); }
Dynamic rectValue(double x, double y, double w, double h) {
  return core::wrapValue(pg::Rectangle(x, y, w, h));
}
Dynamic matrixValue() { return core::wrapValue(pg::Matrix()); }

Dynamic valueCall(core::Object& target, const char* name, const std::vector<Dynamic>& args) {
  return core::callMethod(target, name, core::Args(args));
}
double numberOf(const Dynamic& target, const char* name) { return core::getField(target, name).toFloat(); }

// Supplies the object on which bynamerows::walk tries the members of a class. The renderer is not
// constructed but taken from the live one; the other classes are created without arguments, so a
// class added to the table must allow that or get its own branch here.
core::Ref<core::Object> geomInstance(const core::Class& cls) {
  if (cls.name() == "platform.render.Renderer") return core::Ref<core::Object>(pr::RendererRef::ofCurrent());
  return cls.createInstance({});
}

// Every member of the value classes and the render context.
std::vector<bynamerows::Row> valueObjectRows() {
  // Each row gives the class, the member, how it is used and, where needed, the arguments or the
  // value to write. The table has to match the registered members in both directions: a row
  // without a member fails, and so does a member without a row. Adding a member to one of these
  // classes therefore means adding a row here. The kind matters too, since a read-only member
  // listed as ReadWrite fails on the write.
  return {
      {kPoint, "x", bynamerows::Kind::ReadWrite},
      {kPoint, "y", bynamerows::Kind::ReadWrite},
      {kPoint, "length", bynamerows::Kind::Call},
      {kPoint, "add", bynamerows::Kind::Call, {pointValue(1, 2)}},
      {kPoint, "subtract", bynamerows::Kind::Call, {pointValue(1, 2)}},
      {kPoint, "offset", bynamerows::Kind::Call, {Dynamic(1), Dynamic(2)}},
      {kPoint, "setTo", bynamerows::Kind::Call, {Dynamic(1), Dynamic(2)}},
      {kPoint, "normalize", bynamerows::Kind::Call, {Dynamic(1)}},
      {kPoint, "clone", bynamerows::Kind::Call},
      {kPoint, "copyFrom", bynamerows::Kind::Call, {pointValue(1, 2)}},
      {kPoint, "toString", bynamerows::Kind::Call},
      {kPoint, "distance", bynamerows::Kind::StaticCall, {pointValue(0, 0), pointValue(3, 4)}},
      {kPoint, "interpolate", bynamerows::Kind::StaticCall, {pointValue(0, 0), pointValue(3, 4), Dynamic(0.5)}},
      {kPoint, "polar", bynamerows::Kind::StaticCall, {Dynamic(1), Dynamic(0)}},
      {kRect, "x", bynamerows::Kind::ReadWrite},
      {kRect, "y", bynamerows::Kind::ReadWrite},
      {kRect, "width", bynamerows::Kind::ReadWrite},
      {kRect, "height", bynamerows::Kind::ReadWrite},
      {kRect, "left", bynamerows::Kind::Read},
      {kRect, "top", bynamerows::Kind::Read},
      {kRect, "right", bynamerows::Kind::Read},
      {kRect, "bottom", bynamerows::Kind::Read},
      {kRect, "isEmpty", bynamerows::Kind::Call},
      {kRect, "contains", bynamerows::Kind::Call, {Dynamic(0), Dynamic(0)}},
      {kRect, "containsRect", bynamerows::Kind::Call, {rectValue(0, 0, 1, 1)}},
      {kRect, "intersects", bynamerows::Kind::Call, {rectValue(0, 0, 1, 1)}},
      {kRect, "intersection", bynamerows::Kind::Call, {rectValue(0, 0, 1, 1)}},
      {kRect, "unionWith", bynamerows::Kind::Call, {rectValue(0, 0, 1, 1)}},
      {kRect, "inflate", bynamerows::Kind::Call, {Dynamic(1), Dynamic(1)}},
      {kRect, "offset", bynamerows::Kind::Call, {Dynamic(1), Dynamic(1)}},
      {kRect, "setTo", bynamerows::Kind::Call, {Dynamic(0), Dynamic(0), Dynamic(2), Dynamic(2)}},
      {kRect, "setEmpty", bynamerows::Kind::Call},
      {kRect, "clone", bynamerows::Kind::Call},
      {kRect, "copyFrom", bynamerows::Kind::Call, {rectValue(0, 0, 1, 1)}},
      {kMatrix, "a", bynamerows::Kind::ReadWrite},
      {kMatrix, "b", bynamerows::Kind::ReadWrite},
      {kMatrix, "c", bynamerows::Kind::ReadWrite},
      {kMatrix, "d", bynamerows::Kind::ReadWrite},
      {kMatrix, "tx", bynamerows::Kind::ReadWrite},
      {kMatrix, "ty", bynamerows::Kind::ReadWrite},
      {kMatrix, "identity", bynamerows::Kind::Call},
      {kMatrix, "translate", bynamerows::Kind::Call, {Dynamic(1), Dynamic(2)}},
      {kMatrix, "scale", bynamerows::Kind::Call, {Dynamic(2), Dynamic(2)}},
      {kMatrix, "rotate", bynamerows::Kind::Call, {Dynamic(0.5)}},
      {kMatrix, "concat", bynamerows::Kind::Call, {matrixValue()}},
      {kMatrix, "invert", bynamerows::Kind::Call},
      {kMatrix, "createBox", bynamerows::Kind::Call, {Dynamic(1), Dynamic(1)}},
      {kMatrix, "createGradientBox", bynamerows::Kind::Call, {Dynamic(10), Dynamic(10)}},
      {kMatrix, "transformPoint", bynamerows::Kind::Call, {pointValue(1, 1)}},
      {kMatrix, "deltaTransformPoint", bynamerows::Kind::Call, {pointValue(1, 1)}},
      {kMatrix, "clone", bynamerows::Kind::Call},
      {kMatrix, "copyFrom", bynamerows::Kind::Call, {matrixValue()}},
      {kSound, "volume", bynamerows::Kind::ReadWrite},
      {kSound, "pan", bynamerows::Kind::ReadWrite},
      {kSound, "leftToLeft", bynamerows::Kind::ReadWrite},
      {kSound, "leftToRight", bynamerows::Kind::ReadWrite},
      {kSound, "rightToLeft", bynamerows::Kind::ReadWrite},
      {kSound, "rightToRight", bynamerows::Kind::ReadWrite},
      {kSound, "leftGain", bynamerows::Kind::Call},
      {kSound, "rightGain", bynamerows::Kind::Call},
      {"platform.render.Renderer", "maxTextureSize", bynamerows::Kind::Read},
  };
}

TEST(ValueObjectsByName, EveryMemberOfTheTableResolves) {
  // The walk returns one message for each failure instead of stopping at the first, so an empty
  // list is the pass and the joined text shows all the mismatches at once.
  const auto failures = bynamerows::walk(valueObjectRows(), geomInstance);
  EXPECT_TRUE(failures.empty()) << bynamerows::lines(failures);
}

// Checks the walker itself: without proof that it reports bad rows and missing ones, the empty
// list expected in the test above would show little.
TEST(ValueObjectsByName, ARowThatDoesNotResolveOrWorkOrIsMissingFailsWithItsName) {
  std::vector<bynamerows::Row> rows = valueObjectRows();
  // The rows of Point's y and Rectangle's bottom left out; four rows that are wrong.
  std::erase_if(rows, [](const bynamerows::Row& r) {
    // Building a std::string makes each test compare text; two plain character pointers would be
    // compared by address.
    return (r.cls == std::string(kPoint) && r.member == std::string("y")) ||
           (r.cls == std::string(kRect) && r.member == std::string("bottom"));
  });
  rows.push_back({kMatrix, "e", bynamerows::Kind::ReadWrite});
  rows.push_back({kRect, "right", bynamerows::Kind::ReadWrite});  // read-only
  rows.push_back({kPoint, "x", bynamerows::Kind::Call});
  // An unknown class is reported as a failure of its own row and does not end the walk, so the
  // rows after it are still tried.
  rows.push_back({"platform.geom.Circle", "x", bynamerows::Kind::Read});
  // A write of the value read would pass; the row's own equal value does not.
  rows.push_back({kSound, "volume", bynamerows::Kind::ReadWrite, {Dynamic(1)}});
  const auto failures = bynamerows::walk(rows, geomInstance);
  // The order is part of the check: first the wrong rows in the order they were pushed, then the
  // registered members that have no row. The good rows for x, right and volume are still in the
  // table and add no message, so each of these names appears once.
  EXPECT_EQ(failures, (std::vector<std::string>{"platform.geom.Matrix.e: no such member",
                                                "platform.geom.Rectangle.right: threw Invalid field:right",
                                                "platform.geom.Point.x: not a method",
                                                "platform.geom.Circle.x: no such class",
                                                "platform.media.SoundTransform.volume: the value to write, 1, is the value read",
                                                "platform.geom.Point.y: registered, no row",
                                                "platform.geom.Rectangle.bottom: registered, no row"}))
      << bynamerows::lines(failures);
}

// Without a window the window object's writes change nothing: a write that
// only put back the value it read would not tell.
TEST(ValueObjectsByName, AWriteThatDoesNotReadBackFails) {
  const char* const w = "platform.app.Window";
  // Members registered without a row are reported as well, so a new window member needs a row here
  // or the expected list below no longer matches.
  const std::vector<bynamerows::Row> rows = {
      {w, "width", bynamerows::Kind::Read},          {w, "height", bynamerows::Kind::Read},
      {w, "minimized", bynamerows::Kind::Read},      {w, "fullscreen", bynamerows::Kind::ReadWrite},
      {w, "title", bynamerows::Kind::ReadWrite},     {w, "onRestore", bynamerows::Kind::Read},
      {w, "onMaximize", bynamerows::Kind::Read},     {w, "onFullscreen", bynamerows::Kind::Read},
      {w, "resize", bynamerows::Kind::Call, {Dynamic(10), Dynamic(10)}},
  };
  auto windowless = core::make<platform::app::WindowObject>(nullptr);
  // Every row gets the same windowless object, whatever class is asked for, so a value that one
  // row managed to write would still be there for the next.
  const auto failures = bynamerows::walk(rows, [&](const core::Class&) { return core::Ref<core::Object>(windowless); });
  // The fullscreen flag reads false, so the walker writes the opposite and sees false again; the
  // title likewise does not keep the ~ written to it. The resize row gives no message although
  // there is no window to resize: a call that merely has no effect does not count as a failure.
  EXPECT_EQ(failures, (std::vector<std::string>{"platform.app.Window.fullscreen: wrote true, read back false",
                                                "platform.app.Window.title: wrote ~, read back "}))
      << bynamerows::lines(failures);
}

TEST(ValueObjectsByName, AHandleOnAHoldersValueChangesTheValueItself) {
  pg::Matrix held(1, 0, 0, 1, 5, 6);
  // The handle works on held through its address and does not copy it, so held must outlive the
  // view; declaring it first ensures that.
  auto view = core::make<core::ValueRef<pg::Matrix>>(&held, nullptr);
  EXPECT_EQ(view->getClass().name(), kMatrix);
  core::setField(*view, "tx", Dynamic(7.5));
  // The scale applies to the translation too: tx goes from 5 to 7.5 by name and then to 15, ty
  // from 6 to 18, while a and d become 2 and 3.
  valueCall(*view, "scale", {Dynamic(2), Dynamic(3)});
  EXPECT_EQ(held, pg::Matrix(2, 0, 0, 3, 15, 18));
  // Results are values of their own: changing one leaves the holder alone.
  Dynamic copy = valueCall(*view, "clone", {});
  core::setField(*copy.asObject(), "a", Dynamic(9));
  EXPECT_EQ(held.a, 2);
  // With the matrix now at (2, 0, 0, 3, 15, 18), the point (1, 1) maps to x = 2 * 1 + 15 = 17 and
  // y = 3 * 1 + 18 = 21.
  Dynamic moved = valueCall(*view, "transformPoint", {pointValue(1, 1)});
  EXPECT_EQ(numberOf(moved, "x"), 17);
  EXPECT_EQ(numberOf(moved, "y"), 21);
}

TEST(ValueObjectsByName, ConstructionByNameAndArgumentsOfAnotherKind) {
  // Missing numbers of a matrix are the identity's, of a sound transform volume 1.
  const std::vector<Dynamic> two = {Dynamic(2)};
  const Dynamic m(core::createInstance(kMatrix, core::Args(two)));
  // The single argument sets a. The missing d is 1 and not 0, so a partly specified matrix can
  // still be inverted.
  EXPECT_EQ(*core::valueIn<pg::Matrix>(m), pg::Matrix(2, 0, 0, 1, 0, 0));
  const Dynamic s(core::createInstance(kSound));
  EXPECT_EQ(numberOf(s, "volume"), 1);
  EXPECT_EQ(numberOf(s, "pan"), 0);
  const std::vector<Dynamic> box = {Dynamic(1), Dynamic(2), Dynamic(3), Dynamic(4)};
  const Dynamic r(core::createInstance(kRect, core::Args(box)));
  // The four arguments are x, y, width and height, so the right edge is 1 + 3 = 4 and the bottom 2
  // + 4 = 6.
  EXPECT_EQ(numberOf(r, "right"), 4);
  EXPECT_EQ(numberOf(r, "bottom"), 6);
  // A value argument of another type (or none) changes nothing and answers null.
  EXPECT_TRUE(valueCall(*r.asObject(), "intersection", {pointValue(1, 1)}).isNull());
  valueCall(*r.asObject(), "copyFrom", {Dynamic("not a rectangle")});
  // The width is still the 3 from construction, so the string given to copyFrom neither cleared
  // the rectangle nor raised an error.
  EXPECT_EQ(numberOf(r, "width"), 3);
  // With no argument at all the call still returns, and its answer converts to false.
  EXPECT_FALSE(valueCall(*r.asObject(), "intersects", {}).toBool());
  EXPECT_TRUE(valueCall(*m.asObject(), "transformPoint", {rectValue(0, 0, 1, 1)}).isNull());
  // The value types' text forms carry over.
  EXPECT_EQ(pointValue(1, 0.5).toString(), "(x=1, y=0.5)");
}

TEST(ValueObjectsByName, TheRendererHandleNamesTheLiveRenderer) {
  core::Ref<pr::RendererRef> handle = pr::RendererRef::ofCurrent();
  // An assertion and not an expectation, because the lines below dereference the handle and would
  // crash on null.
  ASSERT_TRUE(handle);
  EXPECT_EQ(handle->get(), pr::Renderer::current());
  // The limit is read by name and straight from the renderer; the two must agree, which ties the
  // reflected member to the live object and not to a stored number.
  EXPECT_EQ(core::getField(*handle, "maxTextureSize").toInt(), pr::Renderer::current()->maxTextureSize());
  EXPECT_GT(handle->maxTextureSize(), 0);
  // The addresses are compared: the lookup must return the very class object that staticClass()
  // refers to, not an equal one.
  EXPECT_EQ(core::Class::forName("platform.render.GL"), &pr::GL::staticClass());
}

}  // namespace
