/*
 * Checks an enum type built at run time: lookup by its registered name, by index and by value, and
 * the errors thrown for an unknown name or an unwanted argument.
 */
#include <gtest/gtest.h>

#include "core/Enum.h"
#include "core/ThrownString.h"

namespace {

core::EnumType& colours() {
  // Built on the first call and kept for the whole run, so a test has to call colours() before
  // forName can find the type.
  static core::EnumType t{"test.pkg.Colours", {"Red", "Green", "Blue"}};
  return t;
}

TEST(Enum, ValuesAreSharedAndCarryNameIndexAndText) {
  const core::EnumType& made = colours();
  const core::EnumType* t = core::EnumType::forName("test.pkg.Colours");
  ASSERT_EQ(t, &made);
  EXPECT_EQ(t->indexOf("Green"), 1);
  EXPECT_EQ(t->indexOf("Pink"), -1);
  EXPECT_EQ(t->value(2)->name(), "Blue");
  EXPECT_EQ(t->value(2)->toString(), "Colours.Blue");
  EXPECT_FALSE(t->value(3));
  EXPECT_EQ(t->create("Red", {}).get(), t->value(0).get());
  EXPECT_EQ(t->byName("Green").get(), t->value(1).get());
}

TEST(Enum, CreationByNameRejectsUnknownNamesAndArguments) {
  EXPECT_THROW(colours().create("Pink", {}), core::ThrownString);
  core::Dynamic one[] = {core::Dynamic(1)};
  EXPECT_THROW(colours().create("Red", one), core::ThrownString);
}

}  // namespace
