// The utility statics of plain value types reached by name: the scratch
// rectangle and matrix, the nullable bounds and the sound transform mirror.

#include <gtest/gtest.h>

#include "UtilsTestSupport.h"
#include "core/Reflect.h"
#include "core/ValueRef.h"
#include "support/ByNameRows.h"
#include "utils/Utils.h"

namespace {

using com::tessary::utils::Utils;
using core::Dynamic;
namespace pg = platform::geom;

class UtilsByNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    utils_test::registerClasses();
    Utils::resetStatics();
  }
  void TearDown() override { Utils::resetStatics(); }
  const core::Class& cls = Utils::staticClass();
};

TEST_F(UtilsByNameTest, EveryValueStaticOfTheTableResolves) {
  const char* const u = "com.tessary.utils.Utils";
  const std::vector<bynamerows::Row> rows = {
      {u, "bounds", bynamerows::Kind::StaticReadWrite},
      {u, "_soundTransform", bynamerows::Kind::StaticReadWrite},
      {u, "rect", bynamerows::Kind::StaticReadWrite},
      {u, "matrix", bynamerows::Kind::StaticReadWrite},
  };
  const auto failures = bynamerows::walk(rows, [](const core::Class&) { return core::Ref<core::Object>(); },
                                         {{u, "its statics of plain value types only"}});
  EXPECT_TRUE(failures.empty()) << bynamerows::lines(failures);
}

TEST_F(UtilsByNameTest, TheScratchValuesReadAsHandlesOnTheStaticsThemselves) {
  Dynamic rect = core::getStatic(cls, "rect");
  ASSERT_NE(core::valueIn<pg::Rectangle>(rect), nullptr);
  core::setField(*rect.asObject(), "width", Dynamic(12));
  EXPECT_EQ(Utils::rect.width, 12);
  Utils::rect.x = 4;
  EXPECT_EQ(core::getField(rect, "x").toFloat(), 4);

  // A write copies a matrix in; the handle written keeps its own value.
  auto turned = core::make<core::ValueRef<pg::Matrix>>(pg::Matrix(0, 1, -1, 0, 3, 4));
  ASSERT_TRUE(core::setStatic(cls, "matrix", Dynamic(turned)));
  EXPECT_EQ(Utils::matrix, pg::Matrix(0, 1, -1, 0, 3, 4));
  turned->value().tx = 9;
  EXPECT_EQ(Utils::matrix.tx, 3);
  // Anything but a matrix leaves it as it was.
  core::setStatic(cls, "matrix", Dynamic(rect));
  core::setStatic(cls, "matrix", Dynamic());
  EXPECT_EQ(Utils::matrix, pg::Matrix(0, 1, -1, 0, 3, 4));

  // The sound transform mirrors volume and pan.
  Dynamic sound = core::getStatic(cls, "_soundTransform");
  core::setStatic(cls, "volume", Dynamic(0.25));
  EXPECT_EQ(core::getField(sound, "volume").toFloat(), 0.25);
  EXPECT_EQ(core::getField(sound, "leftToLeft").toFloat(), 0);
}

TEST_F(UtilsByNameTest, TheBoundsAreARectangleOrNull) {
  EXPECT_TRUE(core::getStatic(cls, "bounds").isNull());
  auto box = core::make<core::ValueRef<pg::Rectangle>>(pg::Rectangle(1, 2, 3, 4));
  ASSERT_TRUE(core::setStatic(cls, "bounds", Dynamic(box)));
  EXPECT_EQ(core::getStatic(cls, "bounds").asObject(), box.get());
  // A value of another class stores null, and the reset clears it.
  core::setStatic(cls, "bounds", core::getStatic(cls, "matrix"));
  EXPECT_TRUE(core::getStatic(cls, "bounds").isNull());
  core::setStatic(cls, "bounds", Dynamic(box));
  Utils::resetStatics();
  EXPECT_TRUE(core::getStatic(cls, "bounds").isNull());
}

}  // namespace
