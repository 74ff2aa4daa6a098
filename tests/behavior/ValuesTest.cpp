// The value calls and the game attributes, directly and by name.
#include <cmath>

#include "BehaviorFixture.h"

namespace behavior_test {
namespace {

// Checks the value calls through one table of calls by name, then the game attributes through both
// the calls and the engine's own maps. A row passes when value and kind both match, with numbers
// of different kinds compared as doubles. NaN results are checked outside the table because NaN
// equals nothing, itself included.
class ValuesTest : public BehaviorTest {
 protected:
  // Resolves the call by its name at run time, so a name that is not registered shows up when the
  // test runs, not when it is compiled.
  static Dynamic call(const char* name, std::vector<Dynamic> args) {
    return core::callStatic(Script::staticClass(), core::Name(name), args);
  }
};

TEST_F(ValuesTest, EqualityComparisonAndConversion) {
  // One list is shared by several rows: sameAs must find it equal to itself but not to its copy,
  // although both hold the same single element.
  auto list = core::make<core::Array>(std::vector<Dynamic>{Dynamic(1)});
  struct Case {
    const char* call;
    std::vector<Dynamic> args;
    Dynamic expected;
  };
  // sameAs lets booleans equal the numbers 1 and 0, but a string never equals a number or boolean
  // here, and null does not equal 0. String order goes by byte: "B" (0x42) comes before "a"
  // (0x61), and the first byte of the accented letter, 0xC3, is 195 and so follows "z" at 122.
  // asNumber reads the longest numeric start, so "  -2.5e1x" skips the spaces, stops at x and
  // gives -25.
  const std::vector<Case> cases = {
      {"sameAs", {Dynamic(1), Dynamic(1.0)}, Dynamic(true)},
      {"sameAs", {Dynamic(true), Dynamic(1)}, Dynamic(true)},
      {"sameAs", {Dynamic(false), Dynamic(0.0)}, Dynamic(true)},
      {"sameAs", {Dynamic("1"), Dynamic(1)}, Dynamic(false)},
      {"sameAs", {Dynamic("true"), Dynamic(true)}, Dynamic(false)},
      {"sameAs", {Dynamic(), Dynamic()}, Dynamic(true)},
      {"sameAs", {Dynamic(), Dynamic(0)}, Dynamic(false)},
      {"sameAs", {Dynamic("[1]"), Dynamic(list)}, Dynamic(true)},  // a string and an object's text form
      {"sameAs", {Dynamic(list), Dynamic(list)}, Dynamic(true)},
      {"sameAs", {Dynamic(list), Dynamic(list->copy())}, Dynamic(false)},
      {"sameAs", {Dynamic(std::nan("")), Dynamic(std::nan(""))}, Dynamic(false)},
      {"sameAsAny", {Dynamic(2), Dynamic(1), Dynamic(2.0)}, Dynamic(true)},
      {"sameAsAny", {Dynamic(3), Dynamic(1), Dynamic(2)}, Dynamic(false)},
      {"asBoolean", {Dynamic("true")}, Dynamic(true)},
      {"asBoolean", {Dynamic("True")}, Dynamic(false)},
      {"asBoolean", {Dynamic(1)}, Dynamic(true)},
      {"asBoolean", {Dynamic(2)}, Dynamic(false)},
      {"asBoolean", {Dynamic()}, Dynamic(false)},
      {"asBoolean", {Dynamic(true)}, Dynamic(true)},
      {"strCompare", {Dynamic("B"), Dynamic("a"), Dynamic(-1)}, Dynamic(true)},
      {"strCompare", {Dynamic("b"), Dynamic("a"), Dynamic(0)}, Dynamic(true)},
      {"strCompare", {Dynamic("a"), Dynamic("a"), Dynamic(-1)}, Dynamic(false)},
      {"strCompare", {Dynamic("a"), Dynamic("a"), Dynamic(1)}, Dynamic(false)},
      {"strCompareBefore", {Dynamic("ab"), Dynamic("abc")}, Dynamic(true)},
      {"strCompareBefore", {Dynamic("z"), Dynamic("\xc3\xa9")}, Dynamic(true)},  // bytes are unsigned
      {"strCompareBefore", {Dynamic(), Dynamic("")}, Dynamic(true)},
      {"strCompareAfter", {Dynamic(), Dynamic()}, Dynamic(false)},
      {"strCompareAfter", {Dynamic("a"), Dynamic()}, Dynamic(true)},
      {"asNumber", {Dynamic("12abc")}, Dynamic(12.0)},
      {"asNumber", {Dynamic("  -2.5e1x")}, Dynamic(-25.0)},
      {"asNumber", {Dynamic(false)}, Dynamic(0.0)},
      {"asNumber", {Dynamic(true)}, Dynamic(1.0)},
      {"asNumber", {Dynamic()}, Dynamic(0.0)},
      {"asNumber", {Dynamic(7)}, Dynamic(7.0)},
      {"hasValue", {Dynamic(false)}, Dynamic(true)},
      {"hasValue", {Dynamic(0)}, Dynamic(true)},
      {"hasValue", {Dynamic("")}, Dynamic(false)},
      {"hasValue", {Dynamic()}, Dynamic(false)},
      {"hasValue", {Dynamic(list)}, Dynamic(true)},
      {"isPrimitive", {Dynamic(2.5)}, Dynamic(true)},
      {"isPrimitive", {Dynamic(false)}, Dynamic(true)},
      {"isPrimitive", {Dynamic("1")}, Dynamic(false)},
      {"isPrimitive", {Dynamic()}, Dynamic(false)},
      {"getDefaultValue", {Dynamic(7)}, Dynamic(0)},
      {"getDefaultValue", {Dynamic(true)}, Dynamic(false)},
      {"getDefaultValue", {Dynamic("any")}, Dynamic("")},
      {"getDefaultValue", {Dynamic(list)}, Dynamic()},
  };
  for (const auto& c : cases) {
    Dynamic got = call(c.call, c.args);
    // Built only for the failure message, since several rows share the same call name.
    std::string args;
    for (const auto& a : c.args) args += a.toString() + " ";
    // The kind test keeps 1 from passing for true. The second half lets an integer 7 stand for
    // 7.0, as both convert to the same double.
    EXPECT_TRUE((got == c.expected && got.kind() == c.expected.kind()) ||
                (got.isNumber() && c.expected.isNumber() && got.toFloat() == c.expected.toFloat()))
        << c.call << "(" << args << ") gave " << got.toString();
  }
  // Text without a leading number and an object both give NaN, unlike null, which gives 0.
  EXPECT_TRUE(std::isnan(Script::asNumber(Dynamic("abc"))));
  EXPECT_TRUE(std::isnan(Script::asNumber(Dynamic(list))));
}

TEST_F(ValuesTest, GameAttributesLastAndSavableFlagsAreKept) {
  // An attribute that was never set reads as null, and the last check shows that reading it traces
  // nothing.
  EXPECT_TRUE(Script::getGameAttribute("life").isNull());
  call("setGameAttribute", {Dynamic("life"), Dynamic(3)});
  EXPECT_EQ(call("getGameAttribute", {Dynamic("life")}).toInt(), 3);
  EXPECT_EQ(engine->gameAttributes->get("life").toInt(), 3);
  call("setSavable", {Dynamic("life"), Dynamic(false)});
  // The kind is checked first so that a missing entry cannot pass for a stored false.
  EXPECT_TRUE(engine->savableAttributes->get("life").isBool());
  EXPECT_FALSE(engine->savableAttributes->get("life").toBool());
  EXPECT_TRUE(traces.lines.empty());
}

}  // namespace
}  // namespace behavior_test
