// The image calls that change pixels, exact on the CPU store: the scaled
// arguments, sub-images, masks, fills, swaps, flips and the neutral results
// of null arguments.

#include "ScriptFixture.h"
#include "core/ThrownString.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/sys/PlatformError.h"
#include "utils/PointObject.h"

namespace scripttest {
namespace {

using core::Dynamic;
using platform::display::BitmapData;

// Calls the static image functions of Script on small images and reads single pixels back, so an
// error in position, alpha or rounding shows as a wrong value. The functions work in place on the
// image they are given, except those that return a new one. Some tests also set or read static
// state: the engine's scale, the autoscale switch, and the rectangle and point that Script keeps
// from its last call. Images come from two helpers, one filled with a single colour and one with a
// different value at each position.
class ImageCallsTest : public ScriptTest {
 protected:
  static core::Ref<BitmapData> image(int w, int h, uint32_t fill = 0) { return BitmapData::create(w, h, true, fill); }
  // A w x h image whose pixels all differ.
  static core::Ref<BitmapData> pattern(int w, int h) {
    auto img = image(w, h);
    // The shift binds tighter than the or, so the top byte is always 0x80 and the colour is the
    // upper 24 bits of the product: pixel (0, 0) is 0x80000000 and (1, 0) is 0x809E3779. The
    // multiplied number repeats once x reaches 256, so keep the width within that.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) img->setPixel32(x, y, 0x80000000u | uint32_t(y * 256 + x) * 2654435761u >> 8);
    return img;
  }
};

TEST_F(ImageCallsTest, ScaledArgumentsAreGameUnitsTimesTheScaleTruncated) {
  Engine::SCALE = 2;
  auto img = Script::newImage(10, 5);
  EXPECT_EQ(img->width(), 20);
  EXPECT_EQ(img->height(), 10);
  EXPECT_EQ(img->getPixel32(0, 0), 0u);
  Script::imageSetPixel(img, 1, 1, 0xFF0000);
  // At scale 2 the game pixel (1, 1) covers columns 2 to 3 and rows 2 to 3. The loop also looks at
  // the neighbours, to catch a block that is too large or shifted.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(img->getPixel32(x, y), (x >= 2 && x <= 3 && y >= 2 && y <= 3) ? 0xFFFF0000u : 0u) << x << "," << y;
  EXPECT_EQ(Script::imageGetPixel(img, 1, 1), 0xFF0000) << "alpha cleared";

  Script::imageApiAutoscale = false;
  auto plain = Script::newImage(10, 5);
  EXPECT_EQ(plain->width(), 10);
  Script::imageSetPixel(plain, 1, 1, 0x00FF00);
  EXPECT_EQ(plain->getPixel32(1, 1), 0xFF00FF00u);
  EXPECT_EQ(plain->getPixel32(2, 2), 0u);
  // The switch is static and the fractional case below depends on scaling, so it has to be on
  // again here.
  Script::imageApiAutoscale = true;

  Engine::SCALE = 1.5;
  auto odd = Script::newImage(3, 3);
  // 3 * 1.5 = 4.5, which is cut to 4 and not rounded up.
  EXPECT_EQ(odd->width(), 4);
  EXPECT_EQ(odd->height(), 4);
  EXPECT_THROW(Script::newImage(-1, 2), platform::sys::PlatformError);
}

TEST_F(ImageCallsTest, SubImagesOverhangInOpaqueWhite) {
  auto src = pattern(4, 3);
  // The source is 4 x 3, so a 3 x 3 cut from (2, 1) finds pixels in its first two columns and rows
  // only. Its column 2 would be source column 4 and its row 2 would be source row 3, both outside.
  auto sub = Script::getSubImage(src, 2, 1, 3, 3);
  ASSERT_EQ(sub->width(), 3);
  EXPECT_EQ(sub->getPixel32(0, 0), src->getPixel32(2, 1));
  EXPECT_EQ(sub->getPixel32(1, 1), src->getPixel32(3, 2));
  EXPECT_EQ(sub->getPixel32(2, 0), 0xFFFFFFFFu);
  EXPECT_EQ(sub->getPixel32(0, 2), 0xFFFFFFFFu);
  // The call leaves its source rectangle in the shared dummyRect, so a later call may overwrite
  // these values.
  EXPECT_EQ(Script::dummyRect.x, 2);
  EXPECT_EQ(Script::dummyRect.width, 3);
  // A start past the right or bottom edge, a negative start and a zero width or height each give a
  // single white pixel, whatever size was asked for. The third case gives it too, although a 2 x 2
  // area from (-1, 0) overlaps the source.
  for (auto args : std::vector<std::array<int, 4>>{{4, 0, 1, 1}, {0, 3, 1, 1}, {-1, 0, 2, 2}, {0, 0, 0, 1}, {0, 0, 1, 0}}) {
    auto one = Script::getSubImage(src, args[0], args[1], args[2], args[3]);
    EXPECT_EQ(one->width() * one->height(), 1);
    EXPECT_EQ(one->getPixel32(0, 0), 0xFFFFFFFFu);
  }
  EXPECT_EQ(Script::getSubImage(nullptr, 0, 0, 1, 1)->getPixel32(0, 0), 0xFFFFFFFFu);
}

TEST_F(ImageCallsTest, FillsSwapsAndFlipsAreExact) {
  auto img = image(3, 2);
  Script::fillImage(img, 0x00FF00);
  EXPECT_EQ(img->getPixel32(2, 1), 0xFF00FF00u);
  img->setPixel32(0, 0, 0xFFFF0000);
  img->setPixel32(1, 0, 0x80FF0000);
  // The colours are given without alpha but match opaque pixels, so the pixel set to 0x80FF0000
  // keeps its value.
  Script::imageSwapColor(img, 0xFF0000, 0x0000FF);
  EXPECT_EQ(img->getPixel32(0, 0), 0xFF0000FFu);
  EXPECT_EQ(img->getPixel32(1, 0), 0x80FF0000u) << "a half-transparent red is not the colour";
  EXPECT_EQ(img->getPixel32(2, 0), 0xFF00FF00u);

  auto p = pattern(5, 3);
  // This is a copy because the flips work in place. Pixels are stored row by row, so (x, y) is at
  // y * 5 + x.
  const std::vector<uint32_t> original = p->data();
  Script::flipImageHorizontal(p);
  EXPECT_EQ(p->getPixel32(0, 1), original[1 * 5 + 4]);
  Script::flipImageVertical(p);
  // After both flips the image is turned by half a circle, so the corner (0, 0) holds what was at
  // (4, 2), index 14.
  EXPECT_EQ(p->getPixel32(0, 0), original[2 * 5 + 4]);
  Script::flipImageHorizontal(p);
  Script::flipImageVertical(p);
  EXPECT_EQ(p->data(), original) << "two flips each way restore the image bit for bit";

  Script::clearImagePartially(p, 1, 1, 2, 1);
  EXPECT_EQ(p->getPixel32(1, 1), 0u);
  EXPECT_EQ(p->getPixel32(2, 1), 0u);
  EXPECT_EQ(p->getPixel32(3, 1), original[1 * 5 + 3]);
  Script::clearImage(p);
  for (uint32_t px : p->data()) EXPECT_EQ(px, 0u);
}

TEST_F(ImageCallsTest, MasksChangeOnlyTheAlphaOfTheOverlap) {
  auto img = image(4, 4, 0xFF336699);
  auto mask = image(2, 2, 0xFF000000);
  mask->setPixel32(1, 1, 0x00000000);
  mask->setPixel32(0, 1, 0x80000000);
  Script::clearImageUsingMask(img, mask, -1, -1);  // only the mask's bottom-right pixel overlaps
  EXPECT_EQ(img->getPixel32(0, 0), 0xFF336699u);
  Script::clearImageUsingMask(img, mask, 2, 2);
  EXPECT_EQ(img->getPixel32(2, 2), 0x00336699u);
  // A mask alpha of 128 leaves (256 - 128) * 255 >> 8 = 127 of the opaque alpha, while the colour
  // bits stay as they were.
  EXPECT_EQ(img->getPixel32(2, 3), uint32_t((256 - 128) * 255 >> 8) << 24 | 0x336699u);
  EXPECT_EQ(img->getPixel32(3, 3), 0xFF336699u);
  EXPECT_EQ(img->getPixel32(1, 1), 0xFF336699u);
  // These two placements miss the image altogether, on the right and on the left, and must return
  // without touching memory outside it.
  Script::clearImageUsingMask(img, mask, 10, 10);
  Script::clearImageUsingMask(img, mask, -5, 0);

  auto keep = image(3, 1, 0xFF112233);
  auto alpha = image(2, 1, 0x40FFFFFF);
  // Retaining is the reverse of clearing: the mask's alpha 0x40 stays on the pixels it covers.
  // Pixel 0 lies left of the mask and keeps its full alpha, and the mask's white colour has no
  // effect.
  Script::retainImageUsingMask(keep, alpha, 1, 0);
  EXPECT_EQ(keep->getPixel32(0, 0), 0xFF112233u);
  EXPECT_EQ(keep->getPixel32(1, 0), 0x40112233u);
  EXPECT_EQ(keep->getPixel32(2, 0), 0x40112233u);
  EXPECT_EQ(Script::dummyPoint->x, 1);
}

TEST_F(ImageCallsTest, CopyingOntoAnImageMergesAlpha) {
  auto dest = image(3, 3, 0xFF0000FF);
  auto src = image(2, 1, 0xFFFF0000);
  src->setPixel32(1, 0, 0x00FF0000);
  Script::drawImageOnImage(src, dest, 1, 1, Dynamic(10));
  EXPECT_EQ(dest->getPixel32(1, 1), 0xFFFF0000u);
  EXPECT_EQ(dest->getPixel32(2, 1), 0xFF0000FFu) << "a transparent source pixel leaves the destination";
  EXPECT_EQ(dest->getPixel32(0, 0), 0xFF0000FFu);
  Script::drawImageOnImage(nullptr, dest, 0, 0, Dynamic(10));
  Script::drawImageOnImage(src, nullptr, 0, 0, Dynamic(10));
}

TEST_F(ImageCallsTest, NullArgumentsGiveNeutralResults) {
  EXPECT_EQ(Script::imageGetPixel(nullptr, 0, 0), 0);
  EXPECT_FALSE(Script::resizeImage(nullptr, 2, 2, true));
  // The three functions share one signature, so their pointers fit in a list and each is called
  // with null.
  for (auto f : {&Script::clearImage, &Script::flipImageHorizontal, &Script::flipImageVertical}) f(nullptr);
  Script::fillImage(nullptr, 1);
  Script::imageSetPixel(nullptr, 0, 0, 1);
  Script::imageSwapColor(nullptr, 0, 1);
  Script::filterImage(nullptr, Script::createNegativeFilter());
  Script::filterImage(image(1, 1), nullptr);
  Script::clearImageUsingMask(nullptr, image(1, 1), 0, 0);
  Script::retainImageUsingMask(image(1, 1), nullptr, 0, 0);
}

TEST_F(ImageCallsTest, ExternalImagesComeOnlyFromTheDataFolder) {
  for (const char* name : {"../x.png", "missing.png", "a\\b.png"}) {
    try {
      Script::getExternalImage(name);
      ADD_FAILURE() << name;
    } catch (const core::ThrownString& e) {
      // A path that climbs out of the folder, a missing file and a name with a backslash all end
      // in the same message, which quotes the name as it was passed.
      EXPECT_EQ(e.text(), std::string("There is no image asset with the id \"assets/data/") + name + "\"");
    }
  }
}

}  // namespace
}  // namespace scripttest
