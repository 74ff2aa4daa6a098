/*
 * Pins the table from blend mode names to display list codes, read through BlendModes::get and
 * through reflection. The 13 names take the codes 0 to 14 except 7 and 13, and a name outside the
 * table gives null, not a default mode.
 */
#include <gtest/gtest.h>

#include "core/Reflect.h"
#include "graphics/BlendModes.h"

namespace {

using com::tessary::graphics::BlendModes;

TEST(BlendModes, NamesGiveTheDisplayListCodesExactly) {
  const std::pair<const char*, int> known[] = {{"add", 0},       {"alpha", 1},     {"darken", 2},  {"difference", 3},
                                               {"erase", 4},     {"hardlight", 5}, {"invert", 6},  {"lighten", 8},
                                               {"multiply", 9},  {"normal", 10},   {"overlay", 11}, {"screen", 12},
                                               {"subtract", 14}};
  for (const auto& [name, code] : known) {
    core::Dynamic v = BlendModes::get(name);
    // The code of add is 0, so the type is asserted first to tell a found 0 from a null.
    ASSERT_TRUE(v.isInt()) << name;
    EXPECT_EQ(v.toInt(), code) << name;
  }
  EXPECT_EQ(BlendModes::stringBlendMap->size(), 13u);
  // The kit's layer and shader modes have no name; names match exactly.
  for (const char* name : {"layer", "shader", "Normal", "", " normal"}) EXPECT_TRUE(BlendModes::get(name).isNull()) << name;
}

TEST(BlendModes, ReachableByName) {
  const core::Class* cls = core::Class::forName("com.tessary.graphics.BlendModes");
  ASSERT_NE(cls, nullptr);
  core::Dynamic args[] = {core::Dynamic("multiply")};
  EXPECT_EQ(core::callStatic(*cls, "get", args).toInt(), 9);
  // A null name is looked up like an unknown one and gives null.
  core::Dynamic none[] = {core::Dynamic()};
  EXPECT_TRUE(core::callStatic(*cls, "get", none).isNull());
  auto* map = core::getStatic(*cls, "stringBlendMap").as<core::StringMap>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->get(std::string("screen")).toInt(), 12);
}

}  // namespace
