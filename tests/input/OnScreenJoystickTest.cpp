// On-screen joysticks following the mouse through injected events, at the
// asset scales 1, 2 and 3, with their images under a temporary asset root.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputFixture.h"
#include "core/Class.h"
#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "engine/TraceCapture.h"
#include "input/Joystick.h"
#include "platform/display/BitmapData.h"

namespace input_test {
namespace {

using com::tessary::Engine;
using com::tessary::models::Joystick;

// Drives on-screen joysticks through injected mouse events, direct press and drag calls, and
// handlers called by name. The parameterized fixture writes solid-coloured ring and knob images in
// each size variant and sets Engine::SCALE before a test adds a joystick; its mouse helper turns
// root pixels into window pixels and runs a frame. The second fixture writes no such images, to
// reach the missing-image and bad-identifier paths. Joysticks live in the static
// Joystick::joystickMap, so adding an identifier again or removing it takes the old object out of
// play.
std::vector<uint8_t> png(int size, uint32_t argb) {
  auto image = platform::display::BitmapData::create(size, size, true, argb);
  return image->encodePng(image->rect());
}

class OnScreenJoystick : public EngineRun, public ::testing::WithParamInterface<double> {
 protected:
  // The scale is set after the base has set up and before a joystick exists, because adding one
  // uses it for both the centre and the choice of image file.
  void SetUp() override {
    EngineRun::SetUp();
    // Ring 40 and knob 20 pixels wide per asset scale; the "@4x" files serve
    // every scale above 2.
    const struct {
      const char* suffix;
      int factor;
    } files[] = {{".png", 1}, {"@1.5x.png", 1}, {"@2x.png", 2}, {"@4x.png", 4}};
    // The ring is opaque red and the knob opaque green, so the drawn-frame test can tell them
    // apart by one pixel each.
    for (const auto& f : files) {
      set.writeFile(std::string("assets/data/outer-joystick") + f.suffix, png(40 * f.factor, 0xFFFF0000u));
      set.writeFile(std::string("assets/data/inner-joystick") + f.suffix, png(20 * f.factor, 0xFF00FF00u));
    }
    Engine::SCALE = GetParam();
  }
  // Injects a mouse event at root pixels (x, y) and runs a frame.
  void mouse(Uint32 type, double x, double y) {
    // Scale first, then offset: the reverse of how Input gets root coordinates from a window
    // position. The cast drops fractions of a pixel.
    const int sx = static_cast<int>(x * Engine::screenScaleX + Engine::screenOffsetX);
    const int sy = static_cast<int>(y * Engine::screenScaleY + Engine::screenOffsetY);
    // Any type other than motion or button down is sent as a button up.
    injectThenStep({type == SDL_MOUSEMOTION ? mouseMotion(sx, sy, true) : mouseButton(type == SDL_MOUSEBUTTONDOWN, sx, sy)});
  }
  // The identifier must be in the map, as the result is dereferenced unchecked. The reference does
  // not keep the joystick alive; a test that removes or replaces one holds a core::Ref instead.
  static Joystick& joystick(int id) { return *Joystick::joystickMap->get(id).as<Joystick>(); }
  // The factor of the image file expected for the scale: 1 and 2 give themselves, 3 gives 4.
  double imageScale() const { return GetParam() > 2 ? 4 : (GetParam() == 2 ? 2 : 1); }
};

TEST_P(OnScreenJoystick, AFixedJoystickFollowsTheMouse) {
  Joystick::addJoystick(1, 50, 40);
  Joystick::addJoystick(2, 200, 40);
  Joystick& j = joystick(1);
  const double s = Engine::SCALE;
  // Centres are given in game units and stored in root pixels, so 50 becomes 150 at scale 3.
  EXPECT_EQ(j.center.x, 50 * s);
  // Radii are half the image width and follow the image's factor, not the scale. At scale 3 the
  // ring is 160 wide with radius 80 and the knob has radius 40.
  EXPECT_EQ(j.outerRadius, 20 * imageScale());
  EXPECT_EQ(j.innerRadius, 10 * imageScale());
  // The farthest the knob's centre may move while the knob stays inside the ring: 10 pixels at
  // scale 1, 40 at scale 3.
  const double travel = j.outerRadius - j.innerRadius;
  // The first flag picks ring (true) or knob (false). With the last one false, the alpha applies
  // only while pressed: joystick 2 keeps 1 below, and joystick 1 is back at 1 after the release.
  Joystick::setJoystickAlpha(1, true, 0.5, false);
  Joystick::setJoystickAlpha(1, false, 0.25, false);
  Joystick::setJoystickAlpha(2, true, 0.5, false);
  Joystick::setDefaultDirection(1, 90);
  // A press inside the first ring, outside the second.
  mouse(SDL_MOUSEBUTTONDOWN, j.center.x + 2, j.center.y);
  EXPECT_TRUE(Joystick::isJoystickPressed(1));
  // The mouse is recorded as touch 0, and -1 means that nothing holds the joystick.
  EXPECT_EQ(j.joystickTouchID, 0);
  EXPECT_EQ(j.outerImage->alpha(), 0.5);
  EXPECT_EQ(j.innerImage->alpha(), 0.25);
  EXPECT_FALSE(Joystick::isJoystickPressed(2));
  EXPECT_EQ(joystick(2).joystickTouchID, -1);
  EXPECT_EQ(joystick(2).outerImage->alpha(), 1);
  // A drag straight left beyond the travel, then to half of it.
  mouse(SDL_MOUSEMOTION, j.center.x - 3 * travel, j.center.y);
  // Three times the travel is cut to a distance of 1, while the direction still comes from the
  // real pointer position.
  EXPECT_EQ(Joystick::getJoystickDisDir(1), 1);
  EXPECT_EQ(Joystick::getJoystickDisDir(1, false), 180);
  // An image's x is its left edge, so half the width is added to compare centres. The knob stops
  // at the travel.
  EXPECT_EQ(j.innerImage->x() + j.innerImage->width() / 2, j.center.x - travel);
  mouse(SDL_MOUSEMOTION, j.center.x - travel / 2, j.center.y);
  EXPECT_NEAR(Joystick::getJoystickDisDir(1), 0.5, 1e-9);
  // The release.
  mouse(SDL_MOUSEBUTTONUP, j.center.x - travel / 2, j.center.y);
  EXPECT_FALSE(Joystick::isJoystickPressed(1));
  EXPECT_EQ(Joystick::getJoystickDisDir(1), 0);
  // Once released, the direction falls back to the default set above, not to the last one dragged.
  EXPECT_EQ(Joystick::getJoystickDisDir(1, false), 90);
  EXPECT_EQ(j.outerImage->alpha(), 1);
  EXPECT_EQ(j.innerImage->x() + j.innerImage->width() / 2, j.center.x);
}

TEST_P(OnScreenJoystick, TheTouchRegionReadsBackInGameUnits) {
  Joystick::addJoystick(3, 0, 0, Joystick::showWherePressed, 10, 20, 100, 50, true);
  const double values[] = {10, 20, 100, 50};
  // Properties 1 to 4 are x, y, width and height of the region, in game units as they were passed
  // in.
  for (int p = 1; p <= 4; ++p) EXPECT_DOUBLE_EQ(Joystick::getTouchRegionPropertyForRJ(3, p), values[p - 1]) << p;
  Joystick::setTouchRegionForRJ(3, 1, 2, 3, 4);
  EXPECT_DOUBLE_EQ(Joystick::getTouchRegionPropertyForRJ(3, 3), 3);
  // Restores the first region, which the presses below depend on: x from 10 to 110 and y from 20
  // to 70.
  Joystick::setTouchRegionForRJ(3, 10, 20, 100, 50);
  // Hidden until pressed inside its region, placed where pressed.
  Joystick& j = joystick(3);
  EXPECT_FALSE(j.outerImage->visible());
  const double s = Engine::SCALE;
  // Only x is out of range here: 200 lies beyond 110, while 30 is within the region's height.
  mouse(SDL_MOUSEBUTTONDOWN, 200 * s, 30 * s);  // outside
  EXPECT_FALSE(j.isPressed);
  mouse(SDL_MOUSEBUTTONDOWN, 60 * s, 30 * s);
  EXPECT_TRUE(j.isPressed);
  EXPECT_TRUE(j.outerImage->visible());
  EXPECT_NEAR(Joystick::getJoystickCenter(3), 60, 1e-9);
  EXPECT_NEAR(Joystick::getJoystickCenter(3, false), 30, 1e-9);
  // The press itself becomes the centre, so the pointer has no distance from it yet.
  EXPECT_EQ(Joystick::getJoystickDisDir(3), 0);  // until the first drag
  // By name, in root pixels.
  EXPECT_NEAR(core::getField(core::getField(j, "center"), "x").toFloat(), 60 * s, 1e-9);
  // The field holds root pixels, unlike the getter above: a width of 100 units reads 300 at scale
  // 3.
  const core::Dynamic bounds = core::getField(j, "joystickBounds");
  ASSERT_TRUE(bounds.as<core::StringMap>());
  EXPECT_DOUBLE_EQ(bounds.as<core::StringMap>()->get("width").toFloat(), 100 * s);
  mouse(SDL_MOUSEBUTTONUP, 60 * s, 30 * s);
  EXPECT_FALSE(j.outerImage->visible());
  // A fixed joystick has no region.
  Joystick::addJoystick(4, 0, 0);
  EXPECT_EQ(Joystick::getTouchRegionPropertyForRJ(4, 1), 0);
  EXPECT_TRUE(core::getField(joystick(4), "joystickBounds").isNull());
}

TEST_P(OnScreenJoystick, ImagesFollowTheAssetScaleAndLieOnTop) {
  engine_test::TraceCapture traces;
  Joystick::addJoystick(1, 100, 60);
  Joystick& j = joystick(1);
  EXPECT_EQ(j.outerImage->width(), 40 * imageScale());
  EXPECT_TRUE(traces.lines.empty());
  // Later children are drawn over earlier ones, so the ring has to come just before the knob at
  // the end of the list.
  const int n = root->numChildren();
  ASSERT_GE(n, 2);
  EXPECT_EQ(root->getChildAt(n - 2).get(), j.outerImage.get());
  EXPECT_EQ(root->getChildAt(n - 1).get(), j.innerImage.get());
  // In a drawn frame, the knob shows at the centre and the ring around it.
  application().setCaptureFrames(true);
  // Capturing must be on while the frame is drawn; the shot can still be fetched after it is
  // switched off.
  frame(10);
  application().setCaptureFrames(false);
  core::Ref<platform::display::BitmapData> shot = application().lastFrame();
  ASSERT_TRUE(shot);
  auto stageX = [&](double rootX) { return static_cast<int>(rootX * Engine::screenScaleX + Engine::screenOffsetX); };
  auto stageY = [&](double rootY) { return static_cast<int>(rootY * Engine::screenScaleY + Engine::screenOffsetY); };
  EXPECT_EQ(shot->getPixel32(stageX(j.center.x), stageY(j.center.y)) & 0xFFFFFF, 0x00FF00u);
  // The knob covers the inner half of the ring's radius, so a point at 0.8 of it shows the ring
  // alone. The mask drops the alpha byte.
  EXPECT_EQ(shot->getPixel32(stageX(j.center.x - j.outerRadius * 0.8), stageY(j.center.y)) & 0xFFFFFF, 0xFF0000u);
}

TEST_P(OnScreenJoystick, RemovedOrReplacedJoysticksIgnoreEvents) {
  Joystick::addJoystick(1, 50, 40);
  // Holding the replaced joystick keeps it inspectable, and makes the address comparison below
  // sound: its memory cannot be reused for the new one while it lives.
  core::Ref<Joystick> first(&joystick(1));
  Joystick::addJoystick(1, 50, 40);  // replaces it
  EXPECT_NE(&joystick(1), first.get());
  EXPECT_EQ(first->outerImage->parent(), nullptr);
  core::Ref<Joystick> second(&joystick(1));
  Joystick::removeJoystick(1);
  EXPECT_EQ(second->innerImage->parent(), nullptr);
  // Presses exactly where both old joysticks had their centre, so a listener left behind on either
  // would mark it pressed.
  mouse(SDL_MOUSEBUTTONDOWN, second->center.x, second->center.y);
  EXPECT_FALSE(first->isPressed);
  EXPECT_FALSE(second->isPressed);
  EXPECT_FALSE(Joystick::isJoystickPressed(1));
  EXPECT_EQ(Joystick::getJoystickDisDir(1), 0);
}

// At 1 and 2 the scale equals the image factor; only 3, served by the factor 4 files, shows a
// mix-up of the two.
INSTANTIATE_TEST_SUITE_P(AssetScales, OnScreenJoystick, ::testing::Values(1.0, 2.0, 3.0));

class OnScreenJoystickCalls : public EngineRun {};

TEST_F(OnScreenJoystickCalls, BadIdentifiersMissingImagesAndOddKinds) {
  engine_test::TraceCapture traces;
  // No registry yet: every call gives 0 or false and changes nothing.
  EXPECT_EQ(Joystick::getJoystickDisDir(1), 0);
  EXPECT_FALSE(Joystick::isJoystickPressed(1));
  // A setter must not create the registry as a side effect, which the next check confirms.
  Joystick::setJoystickCenter(1, 5, 5);
  EXPECT_FALSE(Joystick::joystickMap);
  // No image files here: each part is traced and left without an image.
  Joystick::addJoystick(1, 50, 40);
  EXPECT_EQ(traces.lines, (std::vector<std::string>{"Could not load joystick image: assets/data/outer-joystick.png",
                                                    "Could not load joystick image: assets/data/inner-joystick.png"}));
  Joystick& j = *Joystick::joystickMap->get(1).as<Joystick>();
  EXPECT_FALSE(j.outerImage);
  // Radii come from the images, so without one the radius stays 0 until it is set by hand.
  EXPECT_EQ(j.outerRadius, 0);
  // A name that would leave the asset tree is a missing image.
  set.writeFile("ring.png", png(10, 0xFFFFFFFFu));
  Joystick::setJoystickImage(1, true, "../ring");
  EXPECT_FALSE(j.outerImage);
  EXPECT_EQ(traces.lines.back(), "Could not load joystick image: assets/data/../ring.png");
  // A kind other than 0 or 1 captures no press; travel 0 gives distance 0.
  Joystick::setJoystickRadius(1, true, 30);
  Joystick::setJoystickRadius(1, false, 30);
  EXPECT_EQ(Joystick::getJoystickRadius(1), 30);
  EXPECT_EQ(Joystick::getJoystickRadius(1, false), 30);
  j.onBegin(50 * Engine::screenScaleX, 40 * Engine::screenScaleY, 5);
  j.onMove(10, 10, 5);
  EXPECT_EQ(j.joystickDistance, 0);
  // Ends the first press, so that the later check of isPressed speaks only for the press made with
  // the changed kind.
  j.onEnd(0, 0, 5);
  j.joystickType = 2;
  j.onBegin(50 * Engine::screenScaleX, 40 * Engine::screenScaleY, 5);
  EXPECT_FALSE(j.isPressed);
  // The other identifiers stay unknown; by name, absent flags take defaults.
  EXPECT_EQ(Joystick::getJoystickCenter(9), 0);
  EXPECT_EQ(callByName("com.tessary.models.Joystick", "getJoystickRadius", {core::Dynamic(1), core::Dynamic()}).toFloat(), 30);
  callByName("com.tessary.models.Joystick", "setDefaultDirection", {core::Dynamic(1), core::Dynamic(45)});
  // The joystick is not pressed, so asking for the direction returns the default just set.
  EXPECT_EQ(callByName("com.tessary.models.Joystick", "getJoystickDisDir", {core::Dynamic(1), core::Dynamic(false)}).toFloat(), 45);
  // A reset drops the registry and the listeners.
  Joystick::resetStatics();
  EXPECT_FALSE(Joystick::joystickMap);
  EXPECT_FALSE(Joystick::initialized);
}

TEST_F(OnScreenJoystickCalls, TheStageHandlersTakeAnEventByName) {
  Joystick::addJoystick(1, 50, 40);
  Joystick& j = *Joystick::joystickMap->get(1).as<Joystick>();
  Joystick::setJoystickRadius(1, true, 30);
  Joystick::setJoystickRadius(1, false, 10);  // a travel of 20 units
  // One event object serves the whole test. Each call of at overwrites its fields, so an event has
  // to be used before the next one is made.
  core::Ref<core::Object> event = core::createInstance("com.tessary.input.TouchEvent");
  ASSERT_TRUE(event);
  // Takes root pixels and applies the view offset before the screen scale, giving the stage
  // coordinates the handlers expect.
  auto at = [&](double rootX, double rootY, int touch) {
    core::setField(*event, "stageX", core::Dynamic((rootX + Joystick::viewOffsetX) * Engine::screenScaleX));
    core::setField(*event, "stageY", core::Dynamic((rootY + Joystick::viewOffsetY) * Engine::screenScaleY));
    core::setField(*event, "touchPointID", core::Dynamic(touch));
    return core::Dynamic(event);
  };
  auto handle = [&](const char* handler, const core::Dynamic& e) {
    const core::Dynamic args[] = {e};
    core::callMethod(j, handler, args);
  };
  const double travel = j.outerRadius - j.innerRadius;
  struct Row {
    const char *begin, *move, *end;
    int touch;      // the event's touch point
    int heldBy;     // what the joystick records: the mouse is touch 0
  };
  // Both rows carry touch point 7, but the mouse handlers disregard it and record 0.
  for (const Row& r : {Row{"onTouchBegin", "onTouchMove", "onTouchEnd", 7, 7},
                       Row{"onMouseDown", "onMouseMove", "onMouseUp", 7, 0}}) {
    handle(r.begin, at(j.center.x + 1, j.center.y, r.touch));
    EXPECT_TRUE(j.isPressed) << r.begin;
    EXPECT_EQ(j.joystickTouchID, r.heldBy) << r.begin;
    // Twice the travel, 40 units to the left, must again be cut to 1 at 180 degrees.
    handle(r.move, at(j.center.x - 2 * travel, j.center.y, r.touch));
    EXPECT_EQ(j.joystickDistance, 1) << r.move;
    EXPECT_EQ(j.joystickDirection, 180) << r.move;
    // The release lies at (0, 0), far from the joystick: the touch that holds it ends the press,
    // wherever it is lifted.
    handle(r.end, at(0, 0, r.touch));
    EXPECT_FALSE(j.isPressed) << r.end;
    EXPECT_EQ(j.joystickDistance, 0) << r.end;
  }
  for (const char* handler : {"onTouchBegin", "onTouchMove", "onTouchEnd", "onMouseDown", "onMouseMove", "onMouseUp"}) {
    // Declared inside the loop, so a handler that throws nothing cannot pass on the text left by
    // the one before.
    std::string thrown;
    try {
      handle(handler, core::Dynamic());
    } catch (const core::ThrownString& e) {
      thrown = e.text();
    }
    EXPECT_EQ(thrown, "Null Object Reference") << handler;
  }
  // The begin handlers failed on the null event before marking the joystick pressed.
  EXPECT_FALSE(j.isPressed);
}

}  // namespace
}  // namespace input_test
