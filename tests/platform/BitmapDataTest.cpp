// CPU pixel operations of images, their errors, and the CPU/GPU hand-over.
#include <gtest/gtest.h>

#include "PlatformTestEnvironment.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Shape.h"
#include "platform/io/ByteArray.h"
#include "platform/io/ImageCodec.h"
#include "platform/sys/PlatformError.h"

namespace platform::test {
namespace {

using core::make;
using display::BitmapData;
using sys::PlatformError;

TEST(BitmapData, CreationLimitsAndDefaults) {
  auto img = BitmapData::create(3, 2);
  EXPECT_EQ(img->getPixel32(2, 1), 0xFFFFFFFFu);  // opaque white by default
  EXPECT_EQ(img->getPixel32(3, 0), 0u);
  auto opaque = BitmapData::create(2, 2, false, 0x00123456);
  // The colour is given with alpha 00 but reads back as FF: with transparency off, the alpha
  // passed in is replaced by full opacity.
  EXPECT_EQ(opaque->getPixel32(0, 0), 0xFF123456u);
  EXPECT_EQ(BitmapData::create(0, 0)->width(), 0);
  // The last pair asks for 100,000,000 pixels. A create that returns normally reaches ADD_FAILURE,
  // and an exception of another type is not caught here, so it fails the test as well.
  for (auto [w, h] : {std::pair{-1, 4}, {16385, 1}, {10000, 10000}}) {
    try {
      BitmapData::create(w, h);
      ADD_FAILURE() << w << "x" << h;
    } catch (const PlatformError& e) {
      EXPECT_EQ(e.kind, PlatformError::Kind::InvalidImage);
    }
  }
}

TEST(BitmapData, PixelAccessAndBytes) {
  auto img = BitmapData::create(4, 4, true, 0);
  img->setPixel32(1, 1, 0x80FF0000);
  img->setPixel(1, 1, 0x00FF00);  // keeps alpha
  EXPECT_EQ(img->getPixel32(1, 1), 0x8000FF00u);
  EXPECT_EQ(img->getPixel(1, 1), 0x00FF00u);
  img->setPixel32(-1, 0, 0xFFFFFFFF);  // ignored
  // The rectangle runs to 12 but the image ends at 4, so only columns and rows 2 and 3 are filled,
  // and (1, 2), just left of it, stays clear.
  img->fillRect({2, 2, 10, 10}, 0xFF0000FF);
  EXPECT_EQ(img->getPixel32(3, 3), 0xFF0000FFu);
  EXPECT_EQ(img->getPixel32(1, 2), 0u);
  // Two pixels of four bytes each make 8. The first, 0x8000FF00, is stored as 80 00 FF 00, so byte
  // 0 is its alpha and byte 2 its green.
  auto bytes = img->getPixels({1, 1, 2, 1});
  ASSERT_EQ(bytes->length(), 8u);
  EXPECT_EQ(bytes->bytes()[0], 0x80);  // A, R, G, B
  EXPECT_EQ(bytes->bytes()[2], 0xFF);
  // setPixels: running out of bytes keeps what was written, then error 2030.
  io::ByteArray short_;
  short_.writeUnsignedInt(0xFF112233);
  short_.writeUnsignedInt(0xFF445566);
  // The two writes leave the position at the end, so it must go back to 0 for setPixels to find
  // the eight bytes. They cover two of the four pixels asked for.
  short_.position = 0;
  try {
    img->setPixels({0, 0, 4, 1}, short_);
    ADD_FAILURE();
  } catch (const PlatformError& e) {
    EXPECT_EQ(e.errorID, 2030);
    EXPECT_STREQ(e.what(), "End of file was encountered.");
  }
  EXPECT_EQ(img->getPixel32(0, 0), 0xFF112233u);
  EXPECT_EQ(img->getPixel32(1, 0), 0xFF445566u);
  EXPECT_EQ(img->getPixel32(2, 0), 0u);
  auto v = img->getVector({0, 0, 2, 1});
  EXPECT_EQ(v, (std::vector<uint32_t>{0xFF112233, 0xFF445566}));
}

TEST(BitmapData, CopyPixelsCases) {
  struct Case {
    const char* what;
    uint32_t src, dst;
    bool merge;
    uint32_t alphaMask;  // 0: no alpha image
    uint32_t expected;
  };
  // In the merge over opaque, alpha 80 is 128/255, so red becomes 128 (80) and the green below
  // keeps 127 (7F). An alpha image of 80 over opaque white leaves the same half, which on black
  // gives 808080.
  const Case cases[] = {
      {"plain copy replaces", 0x80FF0000, 0xFF00FF00, false, 0, 0x80FF0000},
      {"merge over opaque", 0x80FF0000, 0xFF00FF00, true, 0, 0xFF807F00},
      {"merge over transparent", 0x80FF0000, 0x00000000, true, 0, 0x80FF0000},
      {"alpha image halves", 0xFFFF0000, 0x00000000, false, 0x80000000, 0x80FF0000},
      {"alpha image with merge", 0xFFFFFFFF, 0xFF000000, true, 0x80000000, 0xFF808080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto src = BitmapData::create(2, 2, true, c.src);
    auto dst = BitmapData::create(4, 4, true, c.dst);
    // A mask value of 0 means that no alpha image is passed, so a fully transparent one cannot be
    // expressed in this table.
    auto mask = c.alphaMask ? BitmapData::create(2, 2, true, c.alphaMask) : nullptr;
    dst->copyPixels(*src, {0, 0, 2, 2}, {1, 1}, mask.get(), nullptr, c.merge);
    EXPECT_TRUE(near(dst->getPixel32(1, 1), c.expected, 1)) << hex(dst->getPixel32(1, 1));
    // The 2x2 copy lands on (1, 1) to (2, 2), so these two corners lie outside it and must keep
    // the destination colour.
    EXPECT_EQ(dst->getPixel32(0, 0), c.dst);
    EXPECT_EQ(dst->getPixel32(3, 3), c.dst);
  }
  // Overlapping copy inside one image reads the source as it was.
  auto strip = BitmapData::create(4, 1, true, 0);
  for (int x = 0; x < 4; ++x) strip->setPixel32(x, 0, 0xFF000000u | x);
  // Copying left to right in place would smear pixel 0 over the whole strip. Reading the old
  // values turns 0 1 2 3 into 0 0 1 2.
  strip->copyPixels(*strip, {0, 0, 3, 1}, {1, 0});
  EXPECT_EQ(strip->getVector({0, 0, 4, 1}), (std::vector<uint32_t>{0xFF000000, 0xFF000000, 0xFF000001, 0xFF000002}));
  // Clipped at the destination edges; source rectangle outside the source.
  auto big = BitmapData::create(2, 2, true, 0xFFABCDEF);
  auto small = BitmapData::create(2, 2, true, 0);
  // Cutting the source rectangle at the image edge shifts the destination by the same amount:
  // source (0, 0) lands on (1, 1), while (0, 0) would need source (-1, -1) and is left alone.
  small->copyPixels(*big, {-1, -1, 4, 4}, {0, 0});
  EXPECT_EQ(small->getPixel32(0, 0), 0u);
  EXPECT_EQ(small->getPixel32(1, 1), 0xFFABCDEFu);
}

TEST(BitmapData, ChannelsThresholdAndFilters) {
  auto img = BitmapData::create(2, 1, true, 0xFF102030);
  auto src = BitmapData::create(2, 1, true, 0x40A0B0C0);
  // The source's red, A0, replaces only the alpha, so FF102030 becomes A0102030.
  img->copyChannel(*src, {0, 0, 2, 1}, {0, 0}, display::Red, display::Alpha);
  EXPECT_EQ(img->getPixel32(0, 0), 0xA0102030u);
  src->setPixel32(1, 0, 0xFF00FF00);
  // Only the second source pixel equals the threshold value, hence the count of 1. The pixel that
  // fails the test keeps what img already had and takes nothing from the source.
  int n = img->threshold(*src, {0, 0, 2, 1}, {0, 0}, "==", 0xFF00FF00, 0xFFFF0000);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(img->getPixel32(1, 0), 0xFFFF0000u);
  EXPECT_EQ(img->getPixel32(0, 0), 0xA0102030u);
  // Each row of five gives one output channel: red is a constant 255, green and blue pass through,
  // and alpha is halved. FF336699 becomes 7FFF6699, as half of 255 is cut to 127.
  std::array<double, 20> m = {0, 0, 0, 0, 255, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0.5, 0};
  display::ColorMatrixFilter f(m);
  auto out = BitmapData::create(2, 1, true, 0);
  auto tr = BitmapData::create(2, 1, true, 0x00FFFFFF);
  tr->setPixel32(0, 0, 0xFF336699);
  out->applyFilter(*tr, {0, 0, 2, 1}, {0, 0}, f);
  EXPECT_EQ(out->getPixel32(0, 0), 0x7FFF6699u);
  EXPECT_EQ(out->getPixel32(1, 0), 0u);  // alpha 0 stays transparent black
}

TEST(BitmapData, GpuDrawingIsReadBackLazilyAndDisposeIsSafe) {
  auto img = BitmapData::create(4, 4, true, 0xFF000000);
  uint64_t v = img->version();
  auto sq = make<display::Shape>();
  sq->graphics().beginFill(0x00FF00);
  sq->graphics().drawRect(0, 0, 2, 2);
  sq->graphics().endFill();
  img->draw(*sq);
  EXPECT_GT(img->version(), v);
  EXPECT_EQ(hex(img->getPixel32(1, 1)), "FF00FF00");
  EXPECT_EQ(hex(img->getPixel32(3, 3)), "FF000000");
  // A CPU write after GPU drawing keeps both changes.
  img->setPixel32(3, 3, 0xFFFFFFFF);
  // The square covers only (0, 0) to (2, 2), so the white at (3, 3) survives only if the CPU write
  // reached the pixels that this draw works on.
  img->draw(*sq, nullptr, nullptr, 10, nullptr);
  EXPECT_EQ(hex(img->getPixel32(3, 3)), "FFFFFFFF");
  // Upload then drop the CPU store: reads give 0, drawing still works.
  img->uploadTexture(true);
  EXPECT_FALSE(img->readable());
  EXPECT_EQ(img->getPixel32(1, 1), 0u);
  auto copy = BitmapData::create(4, 4, true, 0);
  // The source has no CPU pixels left, so the green in the copy can only come from its texture.
  copy->draw(*img);
  EXPECT_EQ(hex(copy->getPixel32(1, 1)), "FF00FF00");
  img->dispose();
  EXPECT_TRUE(img->disposed());
  EXPECT_EQ(img->width(), 4);
  // After dispose a write is dropped without an error and reads give 0, while the width is still
  // reported.
  img->setPixel32(0, 0, 1);
  EXPECT_EQ(img->getPixel32(0, 0), 0u);
}

TEST(BitmapData, PngRoundTripAndUndecodableBytes) {
  auto img = BitmapData::create(3, 2, true, 0x80102030);
  img->setPixel32(2, 1, 0xFFFFFFFF);
  auto png = img->encodePng(img->rect());
  ASSERT_FALSE(png.empty());
  auto back = BitmapData::fromImageBytes(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->data(), img->data());
  EXPECT_EQ(BitmapData::fromImageBytes({1, 2, 3, 4}), nullptr);
  // Half of the file still begins with the PNG signature, so the null must come from the missing
  // remainder and not from an unknown format.
  png.resize(png.size() / 2);  // truncated
  EXPECT_EQ(BitmapData::fromImageBytes(png), nullptr);
}

}  // namespace
}  // namespace platform::test
