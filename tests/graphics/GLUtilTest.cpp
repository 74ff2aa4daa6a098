/*
 * Checks how the texture size limit follows from the GL maximum, and what still works once an
 * uploaded image has dropped its pixels. The query is a replaceable static function, so a test can
 * supply its own maximum, and a trace sink collects the lines. An initialized limit stays until it
 * is forgotten, so each case forgets, replaces the query and then initializes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Reflect.h"
#include "core/Trace.h"
#include "graphics/GLUtil.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"

namespace {

using com::tessary::graphics::GLUtil;
namespace pd = platform::display;

class GLUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    keep = GLUtil::queryMaxTextureSize;
    // The sink captures this fixture, so it must be removed before the fixture is destroyed.
    core::setTraceSink([this](const std::string& text, const core::TracePos& pos) {
      lines.push_back(text + " @" + pos.file + ":" + std::to_string(pos.line) + " " + pos.className + "." + pos.method);
    });
  }
  void TearDown() override {
    core::setTraceSink(nullptr);
    // The saved query goes back before the limit is computed again; otherwise later tests would
    // run with a faked maximum.
    GLUtil::queryMaxTextureSize = keep;
    GLUtil::forget();
    GLUtil::initialize();
  }
  std::function<core::Dynamic()> keep;
  std::vector<std::string> lines;
};

TEST_F(GLUtilTest, HalfTheMaximumCappedAndTracedOnce) {
  // 16384 halves to 8192 and is capped at 4096, while 4097 halves to 2048 with the remainder
  // dropped.
  const std::pair<int, int> cases[] = {{16384, 4096}, {8192, 4096}, {4096, 2048}, {4097, 2048}};
  for (auto [gl, expected] : cases) {
    GLUtil::forget();
    lines.clear();
    // C++17 does not allow capturing a structured binding by its plain name, hence the
    // init-capture.
    GLUtil::queryMaxTextureSize = [gl = gl] { return core::Dynamic(gl); };
    GLUtil::initialize();
    // The second call must trace nothing, which the count of one line below confirms.
    GLUtil::initialize();
    EXPECT_EQ(GLUtil::textureMaxSize.toInt(), expected) << gl;
    ASSERT_EQ(lines.size(), 1u) << gl;
    EXPECT_EQ(lines[0], "GL value of MAX_TEXTURE_SIZE: " + std::to_string(gl) +
                            " @GLUtil:34 com.tessary.graphics.GLUtil.initialize");
  }
  // Without a maximum: traced as null, limit 0.
  GLUtil::forget();
  lines.clear();
  GLUtil::queryMaxTextureSize = [] { return core::Dynamic(); };
  GLUtil::initialize();
  EXPECT_EQ(GLUtil::textureMaxSize.toInt(), 0);
  ASSERT_EQ(lines.size(), 1u);
  // The first 35 characters end with the space after null, so the trace position is not compared.
  EXPECT_EQ(lines[0].substr(0, 35), "GL value of MAX_TEXTURE_SIZE: null ");
  EXPECT_EQ(core::getStatic(GLUtil::staticClass(), "MAX_TEXTURE_CAP").toInt(), 4096);
}

TEST_F(GLUtilTest, UploadDropsThePixelsAndTheImageStillDraws) {
  auto kept = pd::BitmapData::create(4, 4, true, 0xFF00FF00);
  GLUtil::uploadTexture(*kept, false);
  EXPECT_TRUE(kept->readable());
  auto image = pd::BitmapData::create(4, 4, true, 0xFF00FF00);
  GLUtil::uploadTexture(*image, true);
  EXPECT_FALSE(image->readable());
  auto shape = core::make<pd::Shape>();
  shape->graphics().beginBitmapFill(image);
  shape->graphics().drawRect(0, 0, 4, 4);
  shape->graphics().endFill();
  auto out = pd::BitmapData::create(4, 4, true, 0);
  out->draw(*shape);
  EXPECT_EQ(out->getPixel32(1, 1), 0xFF00FF00u);
  auto texture = GLUtil::createNewTexture(256);
  EXPECT_EQ(texture->width(), 256);
  EXPECT_EQ(texture->height(), 256);
  EXPECT_FALSE(texture->readable());
  // By name a null image does nothing.
  core::Dynamic args[] = {core::Dynamic(), core::Dynamic(true)};
  EXPECT_NO_THROW(core::callStatic(GLUtil::staticClass(), "uploadTexture", args));
  EXPECT_NO_THROW(core::callStatic(GLUtil::staticClass(), "clearTexture", args));
}

}  // namespace
