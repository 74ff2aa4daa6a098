// The input calls: the mouse in screen and scene units, and character codes.

#include "ScriptFixture.h"
#include "input/Input.h"

namespace scripttest {
namespace {

using com::tessary::Input;

class InputCallsTest : public ScriptTest {
 protected:
  void TearDown() override {
    Input::mouseX = Input::mouseY = 0;
    Input::mouseDown = Input::mousePressed = Input::mouseReleased = false;
    ScriptTest::TearDown();
  }
};

TEST_F(InputCallsTest, TheMouseOnTheScreenAndInTheScene) {
  Engine::SCALE = 2;
  Input::mouseX = 300;
  Input::mouseY = 40;
  Engine::cameraX = 200;
  Engine::cameraY = 10;
  EXPECT_DOUBLE_EQ(Script::getMouseX(), 150);
  EXPECT_DOUBLE_EQ(Script::getMouseWorldX(), 250);
  EXPECT_DOUBLE_EQ(Script::getMouseY(), 20);
  EXPECT_DOUBLE_EQ(Script::getMouseWorldY(), 25);
  EXPECT_DOUBLE_EQ(Script::getMouseWorldX(), Script::getMouseX() + Script::getScreenX());
  Input::mousePressed = true;
  EXPECT_TRUE(Script::isMousePressed());
  EXPECT_FALSE(Script::isMouseDown());
  EXPECT_FALSE(Script::isMouseReleased());
}

TEST_F(InputCallsTest, CharacterCodesOutsideThePrintableRangesAreEmpty) {
  struct Case {
    int32_t code;
    std::string text;
  } cases[] = {{-5, ""},        {0, ""},         {31, ""},       {32, " "},       {65, "A"},
               {126, "~"},      {127, ""},       {159, ""},      {160, "\u00A0"}, {0xE9, "\u00E9"},
               {0x20AC, "\u20AC"}, {0x1F600, "\U0001F600"}, {0xD800, ""}, {0x110000, ""}};
  for (const auto& c : cases) EXPECT_EQ(Script::charFromCharCode(c.code), c.text) << c.code;
}

}  // namespace
}  // namespace scripttest
