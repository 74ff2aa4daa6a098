/*
 * Pins the behaviour of the Dynamic value type: what it stores without allocating, how it turns
 * into text and into the field kinds, how it compares, and how it shares strings and objects.
 * Object cases use arrays from core::make, whose reference counts show who holds them. The
 * text-parsing helpers that go with it are checked for their results on malformed input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/Array.h"
#include "core/Class.h"
#include "core/Dynamic.h"
#include "core/Function.h"
#include "support/AllocationCounter.h"

using core::Dynamic;

TEST(Dynamic, NumbersAndBooleansDoNotAllocateAndFitInSixteenBytes) {
  EXPECT_LE(sizeof(Dynamic), 16u);
  // The counter is read again only after the block has closed, so copies, moves, assignments and
  // destructors are all covered.
  const uint64_t before = testsupport::allocations();
  {
    Dynamic i(5), f(2.5), b(true), n;
    Dynamic copies[] = {i, f, b, n};
    Dynamic moved(std::move(copies[1]));
    copies[0] = moved;
    EXPECT_TRUE(i.isInt());
    EXPECT_TRUE(f.isFloat());
    EXPECT_TRUE(b.isBool());
    EXPECT_TRUE(n.isNull());
    EXPECT_EQ(copies[0].toFloat(), 2.5);
  }
  EXPECT_EQ(testsupport::allocations() - before, 0u);
  // The counter is not blind: a string value does allocate.
  const char* const text = "a text longer than any small-string buffer holds, to be sure";
  // The value is destroyed at once; only the allocation made while building it matters.
  const uint64_t beforeText = testsupport::allocations();
  { Dynamic value(text); }
  EXPECT_GT(testsupport::allocations() - beforeText, 0u);
}

// 15 significant digits are kept. 2^53 = 9007199254740992 has 16, so it loses the last one and
// switches to exponent form. Negative zero keeps its sign, and NaN and the infinities have
// spellings of their own instead of printf's.
TEST(Dynamic, NumbersToTextAsPrintfG15) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {12, "12"},
      {1.5, "1.5"},
      {0.1, "0.1"},
      {1e21, "1e+21"},
      {-0.0, "-0"},
      {9007199254740992.0, "9.00719925474099e+15"},
      {1.0 / 3.0, "0.333333333333333"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(Dynamic(c.v).toString(), c.text) << c.v;
  EXPECT_EQ(Dynamic(-42).toString(), "-42");
  EXPECT_EQ(Dynamic(true).toString(), "true");
  EXPECT_EQ(Dynamic(false).toString(), "false");
  EXPECT_EQ(Dynamic().toString(), "null");
  EXPECT_EQ(Dynamic("text").toString(), "text");
}

// Floats are cut toward zero, and 4294967297 = 2^32 + 1 wraps to 1. Texts are not parsed: "3"
// gives 0. A bool becomes 1 as Int but 0.0 as Float. For Bool the fraction is dropped first, so
// 0.5 is false while -1.5 is true.
TEST(Dynamic, ConversionsToFieldKinds) {
  struct Case {
    Dynamic in;
    core::FieldKind kind;
    Dynamic out;
  } cases[] = {
      {Dynamic(7.9), core::FieldKind::Int, Dynamic(7)},
      {Dynamic(-7.9), core::FieldKind::Int, Dynamic(-7)},
      {Dynamic(true), core::FieldKind::Int, Dynamic(1)},
      {Dynamic("3"), core::FieldKind::Int, Dynamic(0)},
      {Dynamic(), core::FieldKind::Int, Dynamic(0)},
      {Dynamic(std::nan("")), core::FieldKind::Int, Dynamic(0)},
      {Dynamic(4294967297.0), core::FieldKind::Int, Dynamic(1)},
      {Dynamic(3), core::FieldKind::Float, Dynamic(3.0)},
      {Dynamic(true), core::FieldKind::Float, Dynamic(0.0)},
      {Dynamic("2.5"), core::FieldKind::Float, Dynamic(0.0)},
      {Dynamic(0.5), core::FieldKind::Bool, Dynamic(false)},
      {Dynamic(2), core::FieldKind::Bool, Dynamic(true)},
      {Dynamic(-1.5), core::FieldKind::Bool, Dynamic(true)},
      {Dynamic("yes"), core::FieldKind::Bool, Dynamic(false)},
      {Dynamic(12), core::FieldKind::String, Dynamic("12")},
  };
  for (const Case& c : cases) {
    Dynamic got = core::convertTo(c.in, c.kind, nullptr);
    // The kind is compared on its own because == treats 1 and 1.0 as equal and would let a wrong
    // kind pass.
    EXPECT_EQ(got.kind(), c.out.kind()) << c.in.toString();
    EXPECT_TRUE(got == c.out) << c.in.toString() << " gave " << got.toString();
  }
}

// Int and float compare by value, but a number never equals a bool or a text here, and null does
// not equal 0. Objects compare by identity: a and b are both empty arrays and still differ.
TEST(Dynamic, EqualityFollowsTheRuntimeRules) {
  EXPECT_TRUE(Dynamic(1) == Dynamic(1.0));
  EXPECT_FALSE(Dynamic(1) == Dynamic(true));
  EXPECT_TRUE(Dynamic("a") == Dynamic(std::string("a")));
  EXPECT_FALSE(Dynamic("1") == Dynamic(1));
  EXPECT_TRUE(Dynamic() == Dynamic(nullptr));
  EXPECT_FALSE(Dynamic() == Dynamic(0));
  EXPECT_FALSE(Dynamic(std::nan("")) == Dynamic(std::nan("")));
  auto a = core::make<core::Array>(), b = core::make<core::Array>();
  EXPECT_TRUE(Dynamic(a) == Dynamic(a));
  EXPECT_FALSE(Dynamic(a) == Dynamic(b));
}

TEST(Dynamic, HoldsTellsObjectIdentityOnly) {
  auto a = core::make<core::Array>(), b = core::make<core::Array>();
  EXPECT_TRUE(Dynamic(a).holds(a.get()));
  EXPECT_FALSE(Dynamic(b).holds(a.get()));
  EXPECT_FALSE(Dynamic().holds(nullptr));  // null is not an object
  // Zero values must not be mistaken for a stored null pointer.
  EXPECT_FALSE(Dynamic(0).holds(nullptr));
  EXPECT_FALSE(Dynamic(false).holds(nullptr));
  EXPECT_FALSE(Dynamic(0.0).holds(nullptr));
}

TEST(Dynamic, SharesStringsAndObjectsByReference) {
  auto list = core::make<core::Array>();
  Dynamic held(list);
  // One reference belongs to list and one to held. The copy further down adds a third, which goes
  // away with its scope.
  EXPECT_EQ(list->refCount(), 2);
  held.as<core::Array>()->push(Dynamic(1));
  list->clear();
  EXPECT_EQ(held.as<core::Array>()->size(), 0u);  // emptied in place for every holder
  {
    Dynamic copy = held;
    EXPECT_EQ(list->refCount(), 3);
  }
  EXPECT_EQ(list->refCount(), 2);
  Dynamic s("shared"), t = s;
  // Giving s a new value must leave the text that t shares untouched.
  s = Dynamic(1);
  EXPECT_EQ(t.asString(), "shared");
  // Asking for the wrong class gives a null pointer, not an exception.
  EXPECT_EQ(held.as<core::Function>(), nullptr);
}

// parseInt skips leading spaces, accepts a sign and hex, and ignores what follows the digits. Text
// without digits gives null, which stays distinct from a parsed 0. parseFloat gives NaN in that
// case, stops before an incomplete exponent, so "2e" is 2, and overflows to infinity.
TEST(Dynamic, ParseHelpersGiveTheirFallbacksOnMalformedText) {
  EXPECT_EQ(core::parseInt("42").toInt(), 42);
  EXPECT_EQ(core::parseInt("  -17px").toInt(), -17);
  EXPECT_EQ(core::parseInt("0x1F").toInt(), 31);
  EXPECT_TRUE(core::parseInt("abc").isNull());
  EXPECT_TRUE(core::parseInt("").isNull());
  EXPECT_TRUE(core::parseInt("-").isNull());
  EXPECT_DOUBLE_EQ(core::parseFloat("1.5e3xyz"), 1500.0);
  EXPECT_DOUBLE_EQ(core::parseFloat(" .25"), 0.25);
  EXPECT_DOUBLE_EQ(core::parseFloat("2e"), 2.0);
  EXPECT_TRUE(std::isnan(core::parseFloat("x1")));
  EXPECT_TRUE(std::isnan(core::parseFloat(".")));
  EXPECT_TRUE(std::isinf(core::parseFloat("1e999")));
}

// Only the sign of the result is checked for unequal values. An int and a float are ordered by
// value, so 2 and 2.0 compare as equal.
TEST(Dynamic, CompareOrdersNumbersAndTexts) {
  EXPECT_LT(compare(Dynamic(1), Dynamic(1.5)), 0);
  EXPECT_GT(compare(Dynamic("b"), Dynamic("a")), 0);
  EXPECT_EQ(compare(Dynamic(2), Dynamic(2.0)), 0);
}
