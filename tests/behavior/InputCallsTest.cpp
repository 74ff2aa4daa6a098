// The input calls: the modifier and named controls, the mouse in screen and
// scene units, and character codes.

#include "ScriptFixture.h"
#include "core/Array.h"
#include "input/Input.h"
#include "platform/events/KeyboardEvent.h"

namespace scripttest {
namespace {

using com::tessary::Input;

// Sets the static Input state by hand or through key events, then reads it back through the script
// calls, some called directly and some by name through call(). The mouse fields are static and
// outlive a test, so TearDown clears them before the base teardown runs. Controls have to be
// defined before a press can be simulated on them, and Input::update() turns a fresh press into a
// held one.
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
  // At scale 2 the screen position is 300 / 2 = 150, and the camera adds 200 / 2 = 100 to give 250
  // in the scene. Down the screen it is 40 / 2 = 20, then 20 + 10 / 2 = 25.
  EXPECT_DOUBLE_EQ(Script::getMouseX(), 150);
  EXPECT_DOUBLE_EQ(Script::getMouseWorldX(), 250);
  EXPECT_DOUBLE_EQ(Script::getMouseY(), 20);
  EXPECT_DOUBLE_EQ(Script::getMouseWorldY(), 25);
  EXPECT_DOUBLE_EQ(Script::getMouseWorldX(), Script::getMouseX() + Script::getScreenX());
  // Pressed, down and released are separate flags: setting one by hand must not show in the other
  // two.
  Input::mousePressed = true;
  EXPECT_TRUE(Script::isMousePressed());
  EXPECT_FALSE(Script::isMouseDown());
  EXPECT_FALSE(Script::isMouseReleased());
}

TEST_F(InputCallsTest, ModifierKeysAndNamedControls) {
  platform::events::KeyboardEvent down("keyDown"), up("keyUp");
  struct Case {
    int32_t code;
    bool ctrl, shift;
  } cases[] = {{15, true, false}, {17, true, false}, {16, false, true}, {65, false, false}};
  for (const Case& c : cases) {
    // Codes 15 and 17 both count as ctrl. Each case lets its key go again, so a modifier left on
    // would show up in the next one.
    down.keyCode = up.keyCode = c.code;
    Input::onKeyDown(down);
    EXPECT_EQ(Script::isCtrlDown(), c.ctrl) << c.code;
    EXPECT_EQ(call("isShiftDown").toBool(), c.shift) << c.code;
    Input::onKeyUp(up);
    EXPECT_FALSE(Script::isCtrlDown() || Script::isShiftDown()) << c.code;
  }

  Input::define("jump", core::make<core::Array>(std::vector<core::Dynamic>{core::Dynamic(32)}));
  call("simulateKeyPress", {core::Dynamic("jump")});
  EXPECT_TRUE(Script::isKeyDown("jump"));
  EXPECT_TRUE(call("isKeyPressed", {core::Dynamic("jump")}).toBool());
  EXPECT_FALSE(Script::isKeyReleased("jump"));
  // The update ends the "just pressed" state but not the hold, which lasts until the release.
  Input::update();
  EXPECT_TRUE(Script::isKeyDown("jump")) << "held until released";
  EXPECT_FALSE(Script::isKeyPressed("jump"));
  Script::simulateKeyRelease("jump");
  EXPECT_FALSE(Script::isKeyDown("jump"));
  EXPECT_TRUE(call("isKeyReleased", {core::Dynamic("jump")}).toBool());

  // A name that names no control reads false and cannot be pressed.
  Script::simulateKeyPress("no such control");
  EXPECT_FALSE(Script::isKeyDown("no such control") || Script::isKeyPressed("no such control"));
  Script::simulateKeyRelease("no such control");
  EXPECT_FALSE(Script::isKeyReleased("no such control"));
}

TEST_F(InputCallsTest, CharacterCodesOutsideThePrintableRangesAreEmpty) {
  // Empty text comes back below 32, from 127 to 159, for the surrogate 0xD800 and past 0x10FFFF.
  // The edges 32, 126 and 160 still give a character.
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
