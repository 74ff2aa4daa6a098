// Key names: the configuration's names to codes and the display names.
#include <gtest/gtest.h>

#include <set>

#include "core/Class.h"
#include "core/Reflect.h"
#include "InputFixture.h"
#include "input/Key.h"

namespace {

using com::tessary::Key;

// Names match exactly: case, spaces and underscores count, and nothing is trimmed. An unknown or
// empty name gives 0. The names of the class's constants are not accepted as such:
// LEFT_SQUARE_BRACKET gives 0, while the configuration's LEFTBRACKET gives 219.
TEST(Key, NamesToCodes) {
  const struct {
    const char* name;
    int32_t code;
  } cases[] = {{"A", 65},           {"a", 0},          {"Z", 90},           {"CAPS_LOCK", 20},  {"CAPS LOCK", 0},
               {"NUMPAD", 21},      {"NUMBER_7", 55},  {"NUMPAD_9", 105},   {"F15", 126},       {"LEFTBRACKET", 219},
               {"LEFT_SQUARE_BRACKET", 0},             {"DIGIT_0", 0},      {"QUOTE", 222},     {"", 0},
               {" A", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(Key::keyFromName(c.name), c.code) << c.name;
    EXPECT_EQ(input_test::callByName("com.tessary.Key", "keyFromName", {core::Dynamic(c.name)}).toInt(), c.code) << c.name;
  }
}

// A code without a name in the table falls back to the character with that code, so 106 gives "j"
// and 255 its Latin-1 letter. From 256 up, and below 0, the result is null.
TEST(Key, CodesToDisplayNames) {
  const struct {
    int32_t code;
    const char* name;  // null: no name
  } cases[] = {{126, "F15"},   {112, "F1"},        {96, "NUMPAD 0"}, {105, "NUMPAD 9"}, {50, "2"},
               {33, "PAGE UP"}, {20, "CAPS LOCK"}, {65, "A"},        {106, "j"},        {186, "\u00ba"},
               {255, "\u00ff"}, {300, nullptr},     {256, nullptr},   {-1, nullptr}};
  for (const auto& c : cases) {
    core::Dynamic direct = Key::nameOfKey(c.code);
    core::Dynamic byName = input_test::callByName("com.tessary.Key", "nameOfKey", {core::Dynamic(c.code)});
    // A missing name cannot be compared as text, so the null results are checked on their own.
    if (!c.name) {
      EXPECT_TRUE(direct.isNull()) << c.code;
      EXPECT_TRUE(byName.isNull()) << c.code;
    } else {
      EXPECT_EQ(direct.toString(), c.name) << c.code;
      EXPECT_EQ(byName.toString(), c.name) << c.code;
    }
  }
}

TEST(Key, TheTableHas101DistinctCodesAndTheConstantsAreReachable) {
  ASSERT_EQ(Key::keyboardNameMap->size(), 101u);
  std::set<int32_t> codes;
  for (auto& [name, code] : *Key::keyboardNameMap) codes.insert(code.toInt());
  // The set drops duplicates, so equal sizes prove that no two names share a code. Display names
  // depend on this, since they look up the other way round.
  EXPECT_EQ(codes.size(), 101u);
  const core::Class* cls = core::Class::forName("com.tessary.Key");
  ASSERT_NE(cls, nullptr);
  // Reflection must give out the very map the class uses, not a copy.
  EXPECT_EQ(core::getStatic(*cls, "keyboardNameMap").as<core::StringMap>(), Key::keyboardNameMap.get());
  const struct {
    const char* name;
    int32_t value;
  } constants[] = {{"ANY", -1},          {"LEFT", 37},      {"SHIFT", 16},         {"COMMAND", 15},
                   {"DIGIT_9", 57},      {"NUMPAD_0", 96},  {"F12", 123},          {"Q", 81},
                   {"RIGHT_SQUARE_BRACKET", 221},           {"NUMPAD_SUBTRACT", 109}};
  for (const auto& c : constants) EXPECT_EQ(core::getStatic(*cls, c.name).toInt(), c.value) << c.name;
}

}  // namespace
