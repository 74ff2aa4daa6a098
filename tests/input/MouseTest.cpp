// The pointer, button, wheel, touch, swipe and accelerometer state.
#include <gtest/gtest.h>

#include "core/Class.h"
#include "core/Reflect.h"
#include "input/Input.h"

namespace {

using com::tessary::Input;

TEST(Mouse, StateIsReachableByName) {
  const core::Class* cls = core::Class::forName("com.tessary.Input");
  ASSERT_NE(cls, nullptr);
  Input::mouseX = 12.5;
  Input::mousePressed = true;
  EXPECT_EQ(core::getStatic(*cls, "mouseX").toFloat(), 12.5);
  EXPECT_TRUE(core::getStatic(*cls, "mousePressed").toBool());
  core::setStatic(*cls, "mouseDown", core::Dynamic(true));
  EXPECT_TRUE(Input::mouseDown);
  for (const char* name : {"mouseY", "mouseReleased", "mouseWheel", "mouseWheelDelta", "rightMouseDown",
                           "middleMouseReleased", "accelZ", "numTouches", "swipedLeft", "multiTouchPoints"})
    EXPECT_NE(cls->findStatic(name), nullptr) << name;
  Input::mouseX = 0;
  Input::mousePressed = Input::mouseDown = false;
}

}  // namespace
