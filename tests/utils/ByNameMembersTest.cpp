// The utility statics of plain value types reached by name: the scratch
// rectangle and matrix, the nullable bounds and the sound transform mirror.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "UtilsTestSupport.h"
#include "core/Reflect.h"
#include "core/ValueRef.h"
#include "support/ByNameRows.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tilemap.h"
#include "platform/store/SharedObject.h"
#include "utils/PointObject.h"
#include "utils/Utils.h"

namespace {

using com::tessary::utils::Utils;
using core::Dynamic;
namespace pg = platform::geom;

// Reaches the statics of Utils through reflection instead of C++ names. One test sends a table of
// rows, each a class, a member, a kind of access and its arguments, through bynamerows::walk; the
// other two check what a handle read by name shares with the static behind it. The statics outlive
// a test, so the fixture resets them both before and after each one. The class reference is taken
// while the fixture is constructed, which is before SetUp registers the classes.
class UtilsByNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    utils_test::registerClasses();
    Utils::resetStatics();
  }
  void TearDown() override { Utils::resetStatics(); }
  const core::Class& cls = Utils::staticClass();
};

TEST_F(UtilsByNameTest, EveryStaticOfTheTableWorks) {
  // Saved values go to a store of the test's own.
  char pattern[] = "/tmp/dd-utils-byname-XXXXXX";
  // mkdtemp writes the new name over the X's, so pattern has to be a writable array. A null result
  // ends the test before anything is stored.
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  // The store sits one level below the temporary directory, so the parent_path() removed at the
  // end is that whole directory.
  const std::filesystem::path dir = std::filesystem::path(pattern) / "store";
  std::filesystem::create_directories(dir);
  platform::store::SharedObject::setDirectory(dir.string());
  // Cleared after the directory is set and before getLocal, so that the store opened next is not
  // one cached by an earlier test.
  platform::store::SharedObject::clearCache();
  const Dynamic store(platform::store::SharedObject::getLocal("byNameRows"));

  const char* const u = "com.tessary.utils.Utils";
  using K = bynamerows::Kind;
  // A function rather than one shared value: each row gets a list of its own, so rows such as
  // clear or removeValueFromArray cannot change the list another row is given.
  const auto list = [] { return Dynamic(core::make<core::Array>(std::vector<Dynamic>{Dynamic(1), Dynamic(2)})); };
  // Also built anew for each row, with the single entry "a" = 1, which the mapContainsValue row
  // looks for.
  const auto map = [] {
    auto m = core::make<core::StringMap>();
    m->set("a", Dynamic(1));
    return Dynamic(m);
  };
  // A new object each time, because the motion rows hand it over as the thing to be moved; a
  // shared point would carry one row's result into the next.
  const auto point = [](double x, double y) { return Dynamic(core::make<com::tessary::utils::PointObject>(x, y)); };
  // Unlike the lists, this sprite is shared by all display tree rows. It has no children, so
  // emptying it leaves nothing different for the others.
  const Dynamic sprite(core::make<platform::display::Sprite>());
  // Takes any arguments and returns null, so one callback serves the child visitor as well as the
  // flush, save and load rows.
  const Dynamic done(core::Function::make([](core::Args) { return Dynamic(); }));
  // A row without an argument list, such as resetCamera, calls with none. The "nothing" names
  // stand for files that are not there, so those rows cover the path where loading finds no data.
  std::vector<bynamerows::Row> rows = {
      {u, "bounds", K::StaticReadWrite},
      {u, "_soundTransform", K::StaticReadWrite},
      {u, "rect", K::StaticReadWrite},
      {u, "matrix", K::StaticReadWrite},
      {u, "stage", K::StaticRead},
      // Lists and maps.
      {u, "toBoolean", K::StaticCall, {Dynamic("true")}},
      {u, "clear", K::StaticCall, {list()}},
      {u, "removeValueFromArray", K::StaticCall, {list(), Dynamic(1)}},
      {u, "contains", K::StaticCall, {list(), Dynamic(1)}},
      {u, "indexOf", K::StaticCall, {list(), Dynamic(2)}},
      {u, "next", K::StaticCall, {Dynamic(1), list()}},
      {u, "prev", K::StaticCall, {Dynamic(1), list()}},
      {u, "swap", K::StaticCall, {Dynamic(1), Dynamic(1), Dynamic(2)}},
      {u, "mapContainsValue", K::StaticCall, {map(), Dynamic(1)}},
      {u, "mapCount", K::StaticCall, {map()}},
      {u, "mapToList", K::StaticCall, {map(), Dynamic("values")}},
      {u, "copyMap", K::StaticCall, {map()}},
      {u, "clone", K::StaticCall, {list()}},
      // The display tree.
      {u, "applyToAllChildren", K::StaticCall, {sprite, done}},
      {u, "removeAllChildren", K::StaticCall, {sprite}},
      {u, "removeAllTiles", K::StaticCall, {Dynamic(core::make<platform::display::Tilemap>(8, 8))}},
      {u, "demouse", K::StaticCall, {sprite}},
      {u, "getAnchorPoint", K::StaticCall, {sprite}},
      // Numbers, geometry and motion.
      {u, "sign", K::StaticCall, {Dynamic(-2)}},
      {u, "approach", K::StaticCall, {Dynamic(0), Dynamic(10), Dynamic(1)}},
      {u, "lerp", K::StaticCall, {Dynamic(0), Dynamic(10), Dynamic(0.5)}},
      {u, "clamp", K::StaticCall, {Dynamic(5), Dynamic(0), Dynamic(3)}},
      {u, "scale", K::StaticCall, {Dynamic(5), Dynamic(0), Dynamic(10), Dynamic(0), Dynamic(100)}},
      {u, "scaleClamp", K::StaticCall, {Dynamic(15), Dynamic(0), Dynamic(10), Dynamic(0), Dynamic(100)}},
      {u, "frames", K::StaticCall, {Dynamic(0), Dynamic(3)}},
      {u, "angle", K::StaticCall, {Dynamic(0), Dynamic(0), Dynamic(1), Dynamic(1)}},
      {u, "distance", K::StaticCall, {Dynamic(0), Dynamic(0), Dynamic(3), Dynamic(4)}},
      {u, "distanceSquared", K::StaticCall, {Dynamic(0), Dynamic(0), Dynamic(3), Dynamic(4)}},
      {u, "distanceRects", K::StaticCall,
       {Dynamic(0), Dynamic(0), Dynamic(1), Dynamic(1), Dynamic(5), Dynamic(5), Dynamic(1), Dynamic(1)}},
      {u, "distanceRectPoint", K::StaticCall, {Dynamic(5), Dynamic(5), Dynamic(0), Dynamic(0), Dynamic(1), Dynamic(1)}},
      {u, "stepTowards", K::StaticCall, {point(0, 0), Dynamic(5), Dynamic(5)}},
      {u, "anchorTo", K::StaticCall, {point(0, 0), point(3, 4), Dynamic(1)}},
      {u, "angleXY", K::StaticCall, {point(0, 0), Dynamic(45), Dynamic(2)}},
      {u, "rotateAround", K::StaticCall, {point(1, 0), point(0, 0), Dynamic(90)}},
      {u, "clampInRect", K::StaticCall, {point(20, 20), Dynamic(0), Dynamic(0), Dynamic(10), Dynamic(10)}},
      {u, "setCamera", K::StaticCall, {Dynamic(1), Dynamic(2)}},
      {u, "resetCamera", K::StaticCall},
      // Sound, time and colours.
      {u, "get_volume", K::StaticCall},
      {u, "set_volume", K::StaticCall, {Dynamic(0.5)}},
      {u, "get_pan", K::StaticCall},
      {u, "set_pan", K::StaticCall, {Dynamic(0.25)}},
      {u, "timeFlag", K::StaticCall},
      {u, "set_time", K::StaticCall, {Dynamic(0)}},
      {u, "colorLerp", K::StaticCall, {Dynamic(0), Dynamic(0xFFFFFF), Dynamic(0.5)}},
      {u, "getColorRGB", K::StaticCall, {Dynamic(1), Dynamic(2), Dynamic(3)}},
      {u, "getRed", K::StaticCall, {Dynamic(0x112233)}},
      {u, "getGreen", K::StaticCall, {Dynamic(0x112233)}},
      {u, "getBlue", K::StaticCall, {Dynamic(0x112233)}},
      {u, "convertColor", K::StaticCall, {Dynamic(0x112233)}},
      // Saved values, assets and packaged texts.
      {u, "saveToSharedObject", K::StaticCall, {store, Dynamic("lives"), Dynamic(3)}},
      {u, "loadFromSharedObject", K::StaticCall, {store, Dynamic("lives")}},
      {u, "flushSharedObject", K::StaticCall, {store, done}},
      {u, "saveMap", K::StaticCall, {map(), Dynamic("byNameMap"), done}},
      {u, "loadMap", K::StaticCall, {map(), Dynamic("byNameMap"), done}},
      {u, "convertLegacySharedObject", K::StaticCall, {Dynamic("byNameLegacy"), Dynamic(0)}},
      {u, "loadBytes", K::StaticCall, {Dynamic("nothing.bin")}},
      {u, "loadText", K::StaticCall, {Dynamic("nothing.txt")}},
      {u, "loadBitmapData", K::StaticCall, {Dynamic("nothing.png")}},
      {u, "saveImage", K::StaticCall,
       {Dynamic(platform::display::BitmapData::create(2, 2, true, 0xFF000000u)), Dynamic((dir / "saved.png").string())}},
      {u, "getFlatName", K::StaticCall, {Dynamic("config/a-b.txt")}},
      {u, "getConfigBytes", K::StaticCall, {Dynamic("nothing.bin")}},
      {u, "getConfigBitmap", K::StaticCall, {Dynamic("nothing.png")}},
      {u, "getConfigText", K::StaticCall, {Dynamic("nothing.txt")}},
      {u, "getAssetClass", K::StaticCall, {Dynamic("nothing.txt")}},
  };
  // The plain statics: numbers changed, objects replaced, each read back and restored.
  for (const char* s : {"width", "height", "elapsed", "rate", "camera", "copier", "_time", "_updateTime",
                        "_renderTime", "_gameTime", "_flashTime", "_bitmap", "_seed", "_getSeed", "_volume", "_pan",
                        "point", "point2", "zero", "sprite", "volume"})
    rows.push_back({u, s, K::StaticReadWrite});
  // The pan is bounded by -1 and 1; a write of time goes to _time through
  // set_time, and time reads its own value.
  rows.push_back({u, "pan", K::StaticReadWrite, {Dynamic(-0.5)}});
  rows.push_back({u, "time", K::StaticRead});
  // Given a PointObject to write, as this static holds an object and not a number.
  rows.push_back({u, "collision", K::StaticReadWrite, {point(1, 1)}});
  // Placed last, after the rows that read and write the statics it puts back.
  rows.push_back({u, "resetStatics", K::StaticCall});
  // The callback would supply an instance to work on. Each row here is a static access, so it
  // returns a null reference.
  const auto failures = bynamerows::walk(rows, [](const core::Class&) { return core::Ref<core::Object>(); });
  // walk collects its failures, so a single run lists every member that went wrong and not just
  // the first.
  EXPECT_TRUE(failures.empty()) << bynamerows::lines(failures);
  // The cached stores are dropped before the directory they belong to is deleted.
  platform::store::SharedObject::clearCache();
  std::filesystem::remove_all(dir.parent_path());
}

TEST_F(UtilsByNameTest, TheScratchValuesReadAsHandlesOnTheStaticsThemselves) {
  Dynamic rect = core::getStatic(cls, "rect");
  // valueIn gives a pointer to the value inside the handle, or null when the handle holds another
  // type; the field accesses below rely on it being a rectangle.
  ASSERT_NE(core::valueIn<pg::Rectangle>(rect), nullptr);
  // Changes go through in both directions: a width of 12 set by name shows in Utils::rect, and an
  // x of 4 set in C++ shows in the handle read earlier. A handle on a copy would fail one of the
  // two.
  core::setField(*rect.asObject(), "width", Dynamic(12));
  EXPECT_EQ(Utils::rect.width, 12);
  Utils::rect.x = 4;
  EXPECT_EQ(core::getField(rect, "x").toFloat(), 4);

  // A write copies a matrix in; the handle written keeps its own value.
  auto turned = core::make<core::ValueRef<pg::Matrix>>(pg::Matrix(0, 1, -1, 0, 3, 4));
  ASSERT_TRUE(core::setStatic(cls, "matrix", Dynamic(turned)));
  EXPECT_EQ(Utils::matrix, pg::Matrix(0, 1, -1, 0, 3, 4));
  // Sets tx to 9 in the written handle only. The static still has the 3 it was given, which shows
  // that the write copied the value and did not keep the handle.
  turned->value().tx = 9;
  EXPECT_EQ(Utils::matrix.tx, 3);
  // Anything but a matrix leaves it as it was.
  core::setStatic(cls, "matrix", Dynamic(rect));
  // Neither the rectangle above nor this null replaces the matrix, so the six numbers checked next
  // are still those of the first write.
  core::setStatic(cls, "matrix", Dynamic());
  EXPECT_EQ(Utils::matrix, pg::Matrix(0, 1, -1, 0, 3, 4));

  // The sound transform mirrors volume and pan.
  Dynamic sound = core::getStatic(cls, "_soundTransform");
  // The handle was read before this write, so seeing 0.25 through it proves that it follows the
  // static and is no snapshot.
  core::setStatic(cls, "volume", Dynamic(0.25));
  EXPECT_EQ(core::getField(sound, "volume").toFloat(), 0.25);
  // A volume write leaves this field at 0; the 0.25 shows up in volume alone of the two fields
  // read.
  EXPECT_EQ(core::getField(sound, "leftToLeft").toFloat(), 0);
}

TEST_F(UtilsByNameTest, TheBoundsAreARectangleOrNull) {
  // SetUp has just reset the statics, so null is the starting value.
  EXPECT_TRUE(core::getStatic(cls, "bounds").isNull());
  auto box = core::make<core::ValueRef<pg::Rectangle>>(pg::Rectangle(1, 2, 3, 4));
  ASSERT_TRUE(core::setStatic(cls, "bounds", Dynamic(box)));
  // The same object comes back, not an equal copy. This differs from matrix, where a write copies
  // the numbers and leaves the handle separate.
  EXPECT_EQ(core::getStatic(cls, "bounds").asObject(), box.get());
  // A value of another class stores null, and the reset clears it.
  core::setStatic(cls, "bounds", core::getStatic(cls, "matrix"));
  EXPECT_TRUE(core::getStatic(cls, "bounds").isNull());
  // Bounds are null at this point, so the box is stored again; without it the check after the
  // reset would pass even if the reset did nothing.
  core::setStatic(cls, "bounds", Dynamic(box));
  Utils::resetStatics();
  EXPECT_TRUE(core::getStatic(cls, "bounds").isNull());
}

}  // namespace
