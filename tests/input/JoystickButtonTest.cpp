// Gamepad input identifiers parsed into [device, kind, index, direction].
#include <gtest/gtest.h>

#include <vector>

#include "core/Class.h"
#include "core/Reflect.h"
#include "InputFixture.h"
#include "input/JoystickButton.h"

namespace {

using com::tessary::JoystickButton;

// The cache of fromID holds the parsed object, so its array stays valid through the loop although
// the returned Ref is a temporary.
std::vector<int32_t> parts(const std::string& id) {
  std::vector<int32_t> out;
  for (const core::Dynamic& v : JoystickButton::fromID(id)->a->items()) out.push_back(v.toInt());
  return out;
}

// Kind 0 is an axis, 1 a hat and 2 a button, and a button has no direction. For a hat the index is
// 0 for left and right, 1 for up and down. An axis without a plus counts as negative, and a hat
// word that does not match exactly, as in "0,up hat" without its space, gives index and direction
// 0. Text without a comma belongs to device 0. Hexadecimal is read for the device but not for the
// button: "0x1f" gives 0.
TEST(JoystickButton, IdentifiersParse) {
  const struct {
    const char* id;
    std::vector<int32_t> a;
  } cases[] = {
      {"0, 3", {0, 2, 3}},
      {"1, 12", {1, 2, 12}},
      {"0, +axis 1", {0, 0, 1, 1}},
      {"2, -axis 0", {2, 0, 0, -1}},
      {"0, axis 2", {0, 0, 2, -1}},
      {"0, up hat", {0, 1, 1, -1}},
      {"0, down hat", {0, 1, 1, 1}},
      {"0, left hat", {0, 1, 0, -1}},
      {"0, right hat", {0, 1, 0, 1}},
      {"0,up hat", {0, 1, 0, 0}},
      {"0, upper hat", {0, 1, 0, 0}},
      {"hat", {0, 1, 0, 0}},
      {"5", {0, 2, 5}},
      {"0x10, 3", {16, 2, 3}},
      {"0, 0x1f", {0, 2, 0}},
      {"", {0, 2, 0}},
      {"3, +axis hat 1", {3, 0, 1, 1}},  // "axis" wins over "hat"
  };
  for (const auto& c : cases) EXPECT_EQ(parts(c.id), c.a) << '"' << c.id << '"';
}

TEST(JoystickButton, OneSharedObjectPerText) {
  core::Ref<JoystickButton> a = JoystickButton::fromID("0, 3");
  // Parsing the same text again must hand out the same object, so the pointers are compared and
  // not the contents.
  EXPECT_EQ(JoystickButton::fromID("0, 3").get(), a.get());
  EXPECT_EQ(a->id, "0, 3");
  EXPECT_EQ(JoystickButton::cacheFromID->get("0, 3").as<JoystickButton>(), a.get());
  core::Ref<JoystickButton> b = JoystickButton::fromID("0, 4");
  EXPECT_FALSE(a->equals(b.get()));
  EXPECT_TRUE(a->equals(a.get()));
  EXPECT_FALSE(a->equals(nullptr));
  // A new object has an empty text and array; by name as well.
  const core::Class* cls = core::Class::forName("com.tessary.JoystickButton");
  ASSERT_NE(cls, nullptr);
  core::Ref<core::Object> fresh = core::createInstance("com.tessary.JoystickButton");
  ASSERT_TRUE(fresh);
  EXPECT_EQ(core::getField(*fresh, "id").toString(), "");
  EXPECT_EQ(core::getField(*fresh, "a").as<core::Array>()->size(), 0u);
  // The call by name has to go through the same cache and return the same object.
  EXPECT_EQ(input_test::callByName("com.tessary.JoystickButton", "fromID", {core::Dynamic("0, 3")}).asObject(), a.get());
  EXPECT_TRUE(core::callMethod(*a, "equals", std::vector<core::Dynamic>{core::Dynamic(JoystickButton::fromID("0, 3"))}).toBool());
  // The same 2 that marks a button in the parsed arrays above.
  EXPECT_EQ(core::getStatic(*cls, "BUTTON").toInt(), 2);
  EXPECT_EQ(core::getStatic(*cls, "RIGHT").toInt(), 3);
}

}  // namespace
