// The window, its GL 2.1 context and the orientation of frames and read-backs.
#include <gtest/gtest.h>

#include "PlatformTestEnvironment.h"
#include "platform/display/Bitmap.h"
#include "platform/render/GL.h"

namespace platform::test {
namespace {

using display::Bitmap;
using display::BitmapData;

TEST(RenderOrientation, WindowHasGl21ContextAndStageSize) {
  ASSERT_NE(application().window(), nullptr);
  EXPECT_EQ(application().window()->width(), 960);
  EXPECT_EQ(application().window()->height(), 600);
  EXPECT_EQ(stage().stageWidth(), 960);
  EXPECT_EQ(stage().stageHeight(), 600);
  int major = 0, minor = 0;
  const char* v = reinterpret_cast<const char*>(render::gl().getString(GL_VERSION));
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(std::sscanf(v, "%d.%d", &major, &minor), 2);
  // Folds the version into one number: 2.1 gives 21 and passes, 2.0 gives 20 and fails, 3.0 gives
  // 30.
  EXPECT_GE(major * 10 + minor, 21);
}

TEST(RenderOrientation, RedPixelAtImageOriginShowsTopLeft) {
  auto img = BitmapData::create(4, 4, true, 0xFF0000FF);
  // A single odd corner exposes any flip: upside down, red would land at (0, 3); mirrored, at (3,
  // 0).
  img->setPixel32(0, 0, 0xFFFF0000);
  stage().setColor(0x000000);
  stage().addChild(core::make<Bitmap>(img));
  auto frame = renderStage();
  clearStage();
  EXPECT_EQ(hex(frame->getPixel32(0, 0)), "FFFF0000");
  EXPECT_EQ(hex(frame->getPixel32(1, 0)), "FF0000FF");
  EXPECT_EQ(hex(frame->getPixel32(0, 1)), "FF0000FF");
  // The image covers pixels 0 to 3 on both axes, so (4, 4) is the first diagonal pixel outside it
  // and shows the stage colour.
  EXPECT_EQ(hex(frame->getPixel32(4, 4)), "FF000000");

  // The same through the frame loop's capture and through an image target.
  stage().addChild(core::make<Bitmap>(img));
  // Capture has to be on before the step whose frame is read back through lastFrame().
  application().setCaptureFrames(true);
  application().step(16);
  application().setCaptureFrames(false);
  auto captured = application().lastFrame();
  ASSERT_TRUE(captured);
  EXPECT_EQ(hex(captured->getPixel32(0, 0)), "FFFF0000");
  EXPECT_EQ(hex(captured->getPixel32(1, 1)), "FF0000FF");

  auto target = BitmapData::create(4, 4, true, 0);
  // The stage was cleared earlier, so child 0 is the bitmap just added; it has to be drawn before
  // clearStage() removes it.
  target->draw(*stage().getChildAt(0));
  clearStage();
  EXPECT_EQ(hex(target->getPixel32(0, 0)), "FFFF0000");
  EXPECT_EQ(hex(target->getPixel32(3, 3)), "FF0000FF");
}

}  // namespace
}  // namespace platform::test
