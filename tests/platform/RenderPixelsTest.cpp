// Pixel checks of the renderer: transforms, alpha, colour transforms and
// filters, blend modes, clipping, vector fills and strokes, premultiplied
// storage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "PlatformTestEnvironment.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BlendMode.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/CustomDisplayObject.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tilemap.h"
#include "platform/render/GL.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"

namespace platform::test {
namespace {

using core::make;
using core::Ref;
using display::Bitmap;
using display::BitmapData;
using display::Shape;
using display::Sprite;

Ref<Shape> rect(uint32_t rgb, double alpha, double x, double y, double w, double h) {
  auto s = make<Shape>();
  s->graphics().beginFill(rgb, alpha);
  s->graphics().drawRect(x, y, w, h);
  s->graphics().endFill();
  return s;
}

// Draws the subtree into a fresh image of the given fill and returns it.
Ref<BitmapData> drawn(const display::DisplayObject& o, int w = 64, int h = 64, uint32_t fill = 0xFF000000) {
  auto img = BitmapData::create(w, h, true, fill);
  img->draw(o);
  return img;
}

TEST(RenderPixels, NestedTransforms) {
  struct Case {
    const char* what;
    double x, y, scale, rotation;  // of the outer container
    double childX, childY;
    int px, py;        // a pixel that must be red
    int qx, qy;        // a pixel that must stay black
  };
  // The child is a red 10 × 4 rectangle at the child's origin.
  const Case cases[] = {
      {"translate", 10, 20, 1, 0, 5, 5, 15, 25, 14, 24},
      {"translate inside translate", 10, 20, 1, 0, 20, 0, 39, 23, 29, 23},
      {"scale", 0, 0, 2, 0, 4, 4, 27, 15, 7, 7},
      {"rotate 90 about the origin", 32, 8, 1, 90, 0, 0, 30, 17, 33, 9},
      {"rotate 180", 40, 40, 1, 180, 0, 0, 35, 38, 41, 41},
      {"scale and rotate", 40, 10, 2, 90, 0, 0, 35, 25, 41, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto outer = make<Sprite>();
    outer->setX(c.x);
    outer->setY(c.y);
    outer->setScaleX(c.scale);
    outer->setScaleY(c.scale);
    outer->setRotation(c.rotation);
    auto child = rect(0xFF0000, 1, 0, 0, 10, 4);
    child->setX(c.childX);
    child->setY(c.childY);
    outer->addChild(child);
    auto holder = make<Sprite>();
    holder->addChild(outer);
    auto img = drawn(*holder);
    EXPECT_EQ(hex(img->getPixel32(c.px, c.py)), "FFFF0000");
    EXPECT_EQ(hex(img->getPixel32(c.qx, c.qy)), "FF000000");
  }
}

TEST(RenderPixels, RotationAboutAnOriginMatchesMatrixMath) {
  // A 1 × 1 marker at local (20, 0) of a container turned 30 degrees.
  auto outer = make<Sprite>();
  outer->setX(10);
  outer->setY(10);
  outer->setRotation(30);
  auto marker = rect(0x00FF00, 1, 20, 0, 1, 1);
  outer->addChild(marker);
  auto holder = make<Sprite>();
  holder->addChild(outer);
  geom::Point p = marker->localToGlobal({20.5, 0.5});
  auto img = drawn(*holder);
  EXPECT_EQ(hex(img->getPixel32(int(p.x), int(p.y))), "FF00FF00");
}

TEST(RenderPixels, AlphaMultipliesDownTheTree) {
  struct Case {
    double outer, inner, fill;
    int expected;  // grey level of white over black
  };
  const Case cases[] = {{1, 1, 1, 255}, {0.5, 1, 1, 128}, {0.5, 0.5, 1, 64}, {0.5, 0.5, 0.5, 32}, {0, 1, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    auto outer = make<Sprite>();
    outer->setAlpha(c.outer);
    auto inner = rect(0xFFFFFF, c.fill, 0, 0, 8, 8);
    inner->setAlpha(c.inner);
    outer->addChild(inner);
    auto holder = make<Sprite>();
    holder->addChild(outer);
    uint32_t p = drawn(*holder)->getPixel32(2, 2);
    EXPECT_NEAR(channel(p, 16), c.expected, 1);
    EXPECT_NEAR(channel(p, 0), c.expected, 1);
    EXPECT_EQ(channel(p, 24), 255);
  }
}

TEST(RenderPixels, ColorTransformsAndFilters) {
  struct Case {
    const char* what;
    geom::ColorTransform outer, inner;
    std::vector<std::array<double, 20>> filters;
    uint32_t fill;  // RGB, opaque
    uint32_t expected;
  };
  std::array<double, 20> swapRB = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  std::array<double, 20> grey = {0.3, 0.59, 0.11, 0, 0, 0.3, 0.59, 0.11, 0, 0, 0.3, 0.59, 0.11, 0, 0, 0, 0, 0, 1, 0};
  std::array<double, 20> brighten = {1, 0, 0, 0, 40, 0, 1, 0, 0, 40, 0, 0, 1, 0, 40, 0, 0, 0, 1, 0};
  const Case cases[] = {
      {"multiplier and offset", {}, {0.5, 1, 1, 1, 0, 0, 100, 0}, {}, 0x808080, 0xFF408080 + 0x64},
      {"offsets clamp", {}, {1, 1, 1, 1, 200, -200, 0, 0}, {}, 0x808080, 0xFFFF0080},
      {"concatenated", {0.5, 0.5, 0.5, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 64, 0, 0, 0}, {}, 0x404040, 0xFF402020},
      {"swap red and blue", {}, {}, {swapRB}, 0x102030, 0xFF302010},
      {"grey", {}, {}, {grey}, 0xFF0000, 0xFF4C4C4C},
      {"two filters in order", {}, {}, {swapRB, brighten}, 0x102030, 0xFF584838},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto outer = make<Sprite>();
    outer->setColorTransform(c.outer);
    auto inner = rect(c.fill, 1, 0, 0, 8, 8);
    inner->setColorTransform(c.inner);
    std::vector<Ref<const display::BitmapFilter>> fl;
    for (auto& m : c.filters) fl.push_back(make<display::ColorMatrixFilter>(m));
    inner->setFilters(fl);
    outer->addChild(inner);
    auto holder = make<Sprite>();
    holder->addChild(outer);
    uint32_t p = drawn(*holder)->getPixel32(3, 3);
    EXPECT_TRUE(near(p, c.expected, 1)) << hex(p) << " expected " << hex(c.expected);
  }
}

TEST(RenderPixels, FilterOnContainerAppliesToLeavesAfterTheirOwn) {
  std::array<double, 20> onlyRed = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  std::array<double, 20> swapRB = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  auto outer = make<Sprite>();
  outer->setFilters({make<display::ColorMatrixFilter>(onlyRed)});
  auto leaf = rect(0x2040F0, 1, 0, 0, 8, 8);
  leaf->setFilters({make<display::ColorMatrixFilter>(swapRB)});
  outer->addChild(leaf);
  auto holder = make<Sprite>();
  holder->addChild(outer);
  // Own filter first (blue moves to red), then the container's (red only).
  EXPECT_TRUE(near(drawn(*holder)->getPixel32(2, 2), 0xFFF00000)) << hex(drawn(*holder)->getPixel32(2, 2));
}

// Expected result of a blend mode, premultiplied channels in 0..1.
std::array<double, 4> blendFormula(int mode, std::array<double, 4> s, std::array<double, 4> d) {
  double sa = s[3], da = d[3];
  std::array<double, 4> o{};
  auto over = sa + da * (1 - sa);
  auto sep = [&](auto B) {
    for (int i = 0; i < 3; ++i) {
      double cs = sa > 0 ? s[i] / sa : 0, cd = da > 0 ? d[i] / da : 0;
      o[i] = s[i] * (1 - da) + d[i] * (1 - sa) + sa * da * B(cs, cd);
    }
    o[3] = over;
  };
  auto hard = [](double cs, double cd) { return cs <= 0.5 ? 2 * cs * cd : 1 - 2 * (1 - cs) * (1 - cd); };
  switch (mode) {
    case 0:
      for (int i = 0; i < 3; ++i) o[i] = std::min(1.0, s[i] + d[i]);
      o[3] = over;
      break;
    case 1:
      for (int i = 0; i < 4; ++i) o[i] = d[i] * sa;
      break;
    case 2:
      for (int i = 0; i < 3; ++i) o[i] = std::min(s[i] + (1 - sa), d[i]);
      o[3] = over;
      break;
    case 3: sep([](double cs, double cd) { return std::abs(cs - cd); }); break;
    case 4:
      for (int i = 0; i < 4; ++i) o[i] = d[i] * (1 - sa);
      break;
    case 5: sep(hard); break;
    case 6:
      for (int i = 0; i < 3; ++i) o[i] = sa * (1 - d[i]) + (1 - sa) * d[i];
      o[3] = da;
      break;
    case 8:
      for (int i = 0; i < 3; ++i) o[i] = std::max(s[i], d[i]);
      o[3] = over;
      break;
    case 9:
      for (int i = 0; i < 3; ++i) o[i] = s[i] * d[i] + d[i] * (1 - sa);
      o[3] = da;
      break;
    case 11: sep([&](double cs, double cd) { return hard(cd, cs); }); break;
    case 12:
      for (int i = 0; i < 4; ++i) o[i] = s[i] + d[i] - s[i] * d[i];
      break;
    case 14:
      for (int i = 0; i < 3; ++i) o[i] = std::max(0.0, d[i] - s[i]);
      o[3] = da;
      break;
    default:
      for (int i = 0; i < 4; ++i) o[i] = s[i] + d[i] * (1 - sa);
      break;
  }
  return o;
}

TEST(RenderPixels, EveryBlendModeMatchesItsFormula) {
  // Source (non-premultiplied) over two destinations: opaque and half-transparent.
  const uint32_t srcRgb = 0xE03380;
  const double srcAlpha = 0.6;
  const uint32_t dests[] = {0xFF6699CC, 0x80C04020};
  for (uint32_t dest : dests) {
    for (int mode = 0; mode <= 14; ++mode) {
      SCOPED_TRACE("mode " + std::to_string(mode) + " over " + hex(dest));
      auto img = BitmapData::create(8, 8, true, dest);
      auto src = rect(srcRgb, srcAlpha, 0, 0, 8, 8);
      auto holder = make<Sprite>();
      holder->addChild(src);
      src->setBlendMode(mode);
      img->draw(*holder);
      uint32_t got = img->getPixel32(4, 4);

      // The expected value goes through the same 8-bit premultiplied storage.
      double da = (dest >> 24) / 255.0;
      auto pm = [](uint32_t c, int shift, double a) { return std::round(((c >> shift) & 255) * a) / 255.0; };
      std::array<double, 4> d{pm(dest, 16, da), pm(dest, 8, da), pm(dest, 0, da), da};
      double sa = std::round(srcAlpha * 255) / 255.0;
      std::array<double, 4> s{((srcRgb >> 16) & 255) / 255.0 * sa, ((srcRgb >> 8) & 255) / 255.0 * sa,
                              (srcRgb & 255) / 255.0 * sa, sa};
      auto o = blendFormula(mode, s, d);
      int ea = static_cast<int>(std::lround(o[3] * 255));
      EXPECT_NEAR(channel(got, 24), ea, 2);
      if (ea >= 32) {
        // Colours compared non-premultiplied, as the image stores them.
        for (int i = 0; i < 3; ++i) {
          double expected = std::min(255.0, o[i] / o[3] * 255);
          EXPECT_NEAR(channel(got, 16 - 8 * i), expected, 3) << "channel " << i << " got " << hex(got);
        }
      }
    }
  }
}

TEST(RenderPixels, BlendModeIsInheritedByLeaves) {
  auto img = BitmapData::create(8, 8, true, 0xFF808080);
  auto layer = make<Sprite>();
  layer->setBlendMode(display::BlendMode::Subtract);
  layer->addChild(rect(0x404040, 1, 0, 0, 8, 8));
  auto holder = make<Sprite>();
  holder->addChild(layer);
  img->draw(*holder);
  EXPECT_TRUE(near(img->getPixel32(1, 1), 0xFF404040)) << hex(img->getPixel32(1, 1));
}

TEST(RenderPixels, ScrollRectClipsAndShifts) {
  auto clip = make<Sprite>();
  clip->setX(10);
  clip->setY(10);
  clip->setScrollRect(geom::Rectangle(5, 5, 20, 10));
  clip->addChild(rect(0xFF0000, 1, 0, 0, 60, 60));
  auto marker = rect(0x00FF00, 1, 5, 5, 2, 2);  // at the scroll origin
  clip->addChild(marker);
  auto nested = make<Sprite>();
  nested->setScrollRect(geom::Rectangle(0, 0, 30, 4));  // cuts the height further
  nested->setY(10);
  nested->addChild(rect(0x0000FF, 1, 0, 0, 60, 60));
  clip->addChild(nested);
  auto holder = make<Sprite>();
  holder->addChild(clip);
  auto img = drawn(*holder);
  EXPECT_EQ(hex(img->getPixel32(10, 10)), "FF00FF00");  // (5, 5) shifted to the clip origin
  EXPECT_EQ(hex(img->getPixel32(29, 12)), "FFFF0000");  // inside, right edge
  EXPECT_EQ(hex(img->getPixel32(30, 12)), "FF000000");  // just right of the clip
  EXPECT_EQ(hex(img->getPixel32(12, 9)), "FF000000");   // just above
  EXPECT_EQ(hex(img->getPixel32(15, 19)), "FFFF0000");  // bottom row inside
  EXPECT_EQ(hex(img->getPixel32(15, 20)), "FF000000");  // below
  EXPECT_EQ(hex(img->getPixel32(12, 14)), "FFFF0000");  // above the nested clip (rows 15..18)
  EXPECT_EQ(hex(img->getPixel32(12, 16)), "FF0000FF");  // nested content
  EXPECT_EQ(hex(img->getPixel32(12, 19)), "FFFF0000");  // below it: the nested clip is 4 high
  EXPECT_EQ(hex(img->getPixel32(28, 16)), "FF0000FF");  // nested is cut by the outer clip too
  EXPECT_EQ(hex(img->getPixel32(31, 16)), "FF000000");
}

// A white five-pointed star drawn as one path, in a holder: the centre
// pentagon is covered twice and stays empty under the even-odd rule.
Ref<Sprite> starInHolder() {
  auto star = make<Shape>();
  auto& g = star->graphics();
  g.beginFill(0xFFFFFF);
  const double cx = 32, cy = 32, r = 30;
  for (int i = 0; i <= 5; ++i) {
    double a = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
    double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (i == 0)
      g.moveTo(x, y);
    else
      g.lineTo(x, y);
  }
  g.endFill();
  auto holder = make<Sprite>();
  holder->addChild(star);
  return holder;
}

void expectStar(const BitmapData& img) {
  EXPECT_EQ(hex(img.getPixel32(32, 32)), "FF000000");  // centre: even
  EXPECT_EQ(hex(img.getPixel32(32, 8)), "FFFFFFFF");   // top point: odd
  EXPECT_EQ(hex(img.getPixel32(2, 2)), "FF000000");    // outside
}

TEST(RenderPixels, EvenOddFillOfSelfIntersectingPath) {
  expectStar(*drawn(*starInHolder()));

  // Two nested squares in one fill: a frame with a hole; also on screen.
  auto frame = make<Shape>();
  frame->graphics().beginFill(0x00FF00);
  frame->graphics().drawRect(0, 0, 20, 20);
  frame->graphics().drawRect(5, 5, 10, 10);
  frame->graphics().endFill();
  stage().addChild(frame);
  auto screen = renderStage();
  clearStage();
  EXPECT_EQ(hex(screen->getPixel32(2, 2)), "FF00FF00");
  EXPECT_EQ(hex(screen->getPixel32(10, 10)), "FF000000");
}

TEST(RenderPixels, EvenOddFillInAnImageStartsFromAClearStencil) {
  // Foreign GL code leaves the renderer's pooled stencil (shared by render
  // textures and image drawing) set everywhere.
  auto target = render::RenderTexture::create(64, 64);
  ASSERT_TRUE(target);
  renderer().setRenderToTexture(*target);
  render::GL& gl = render::gl();
  gl.disable(GL_SCISSOR_TEST);
  gl.stencilMask(0xFF);
  gl.clearStencil(0xFF);
  gl.clear(GL_STENCIL_BUFFER_BIT);
  renderer().invalidateState();
  renderer().setRenderToBackBuffer();
  // An image drawing without stencil fills first, then one with.
  auto img = BitmapData::create(64, 64, true, 0xFF000000);
  img->draw(*rect(0x0000FF, 1, 0, 0, 1, 1));
  img->draw(*starInHolder());
  expectStar(*img);
}

TEST(RenderPixels, StrokesOfWidthThree) {
  auto s = make<Shape>();
  s->graphics().lineStyle(3, 0xFFFF00);
  s->graphics().moveTo(10, 20.5);
  s->graphics().lineTo(50, 20.5);
  s->graphics().lineTo(50, 60);
  auto holder = make<Sprite>();
  holder->addChild(s);
  auto img = drawn(*holder);
  for (int y : {19, 20, 21}) EXPECT_EQ(hex(img->getPixel32(30, y)), "FFFFFF00") << y;
  for (int y : {17, 23}) EXPECT_EQ(hex(img->getPixel32(30, y)), "FF000000") << y;
  // The vertical segment, and the round join at the corner.
  EXPECT_EQ(hex(img->getPixel32(50, 40)), "FFFFFF00");
  EXPECT_EQ(hex(img->getPixel32(53, 40)), "FF000000");
  EXPECT_EQ(hex(img->getPixel32(50, 19)), "FFFFFF00");
  // A 3-unit stroke scaled to a third stays one pixel wide.
  auto thin = make<Shape>();
  thin->graphics().lineStyle(3, 0xFFFFFF);
  thin->graphics().moveTo(0, 35);
  thin->graphics().lineTo(180, 35);
  thin->setScaleX(0.1);
  thin->setScaleY(0.1);
  auto h2 = make<Sprite>();
  h2->addChild(thin);
  auto img2 = drawn(*h2);
  EXPECT_EQ(channel(img2->getPixel32(10, 3), 16), 255);
  EXPECT_EQ(channel(img2->getPixel32(10, 2), 16), 0);
}

TEST(RenderPixels, BitmapAndGradientFills) {
  // A 2 × 2 checker repeated over a 16 × 16 rectangle, scaled by 2.
  auto checker = BitmapData::create(2, 2, true, 0xFFFFFFFF);
  checker->setPixel32(1, 0, 0xFF0000FF);
  checker->setPixel32(0, 1, 0xFF0000FF);
  geom::Matrix m;
  m.scale(2, 2);
  auto s = make<Shape>();
  s->graphics().beginBitmapFill(checker, &m, true, false);
  s->graphics().drawRect(0, 0, 16, 16);
  s->graphics().endFill();
  // A horizontal gradient from black to white over 256 pixels, below it.
  geom::Matrix gm;
  gm.createGradientBox(256, 8, 0, 0, 20);
  auto gshape = make<Shape>();
  gshape->graphics().beginGradientFill(display::GradientType::Linear, {0x000000, 0xFFFFFF}, {1, 1}, {0, 255}, gm);
  gshape->graphics().drawRect(0, 20, 256, 8);
  gshape->graphics().endFill();
  // A vertical gradient (rotation pi/2) from red at the top to blue at the bottom.
  geom::Matrix vm;
  vm.createGradientBox(10, 100, std::numbers::pi / 2, 0, 30);
  auto vshape = make<Shape>();
  vshape->graphics().beginGradientFill(display::GradientType::Linear, {0xFF0000, 0x0000FF}, {1, 100}, {0, 255}, vm);
  vshape->graphics().drawRect(0, 30, 10, 100);
  vshape->graphics().endFill();
  auto holder = make<Sprite>();
  holder->addChild(s);
  holder->addChild(gshape);
  holder->addChild(vshape);
  auto img = drawn(*holder, 256, 140);
  EXPECT_EQ(hex(img->getPixel32(0, 0)), "FFFFFFFF");
  EXPECT_EQ(hex(img->getPixel32(2, 0)), "FF0000FF");
  EXPECT_EQ(hex(img->getPixel32(2, 2)), "FFFFFFFF");
  EXPECT_EQ(hex(img->getPixel32(14, 12)), "FF0000FF");
  EXPECT_NEAR(channel(img->getPixel32(4, 24), 16), 4, 4);
  EXPECT_NEAR(channel(img->getPixel32(128, 24), 16), 128, 4);
  EXPECT_NEAR(channel(img->getPixel32(251, 24), 16), 251, 4);
  uint32_t top = img->getPixel32(5, 31), bottom = img->getPixel32(5, 128);
  EXPECT_GT(channel(top, 16), 240);
  EXPECT_LT(channel(top, 0), 15);
  EXPECT_GT(channel(bottom, 0), 240);
  EXPECT_LT(channel(bottom, 16), 15);
}

TEST(RenderPixels, HalfTransparentPixelsRoundTripThroughPremultipliedStorage) {
  const uint32_t pixels[] = {0x80FF8040, 0x40123456, 0xC0FFFFFF, 0x7F00FF7F, 0x10F0F0F0};
  auto src = BitmapData::create(5, 1, true, 0);
  for (int i = 0; i < 5; ++i) src->setPixel32(i, 0, pixels[i]);
  auto dst = BitmapData::create(5, 1, true, 0);
  dst->draw(*src);
  for (int i = 0; i < 5; ++i) {
    uint32_t got = dst->getPixel32(i, 0);
    // 8-bit premultiplied storage keeps a colour to within half of 255 / alpha:
    // ±1 from half transparency up, coarser below.
    int a = static_cast<int>(pixels[i] >> 24);
    int tol = std::max(1, (255 + a) / (2 * a));
    EXPECT_TRUE(near(got, pixels[i], tol)) << hex(got) << " from " << hex(pixels[i]);
  }
}

TEST(RenderPixels, TilemapClipSizeCutsTiles) {
  auto sheet = BitmapData::create(8, 8, true, 0xFF00FF00);
  auto ts = make<display::Tileset>(sheet);
  int id = ts->addRect({0, 0, 8, 8});
  auto map = make<display::Tilemap>(20, 10, ts, false);
  map->addTile({id, 0, 0});
  map->addTile({id, 16, 0});  // half outside on the right
  map->addTile({id, 0, 8});   // mostly below the clip
  display::Tile turned{id, 30, 30};
  turned.rotation = 45;
  map->addTile(turned);  // fully outside: not drawn at all
  auto holder = make<Sprite>();
  holder->addChild(map);
  auto img = drawn(*holder, 40, 40);
  EXPECT_EQ(hex(img->getPixel32(19, 2)), "FF00FF00");
  EXPECT_EQ(hex(img->getPixel32(20, 2)), "FF000000");
  EXPECT_EQ(hex(img->getPixel32(3, 9)), "FF00FF00");
  EXPECT_EQ(hex(img->getPixel32(3, 10)), "FF000000");
  EXPECT_EQ(hex(img->getPixel32(31, 34)), "FF000000");
}

// Opaque sources in normal mode are drawn without blending, and sources
// without a colour change without any colour work; each case checks that this
// gives the blended, coloured result and that anything translucent still blends.
TEST(RenderPixels, OpaqueSourcesReplaceExactlyAndTranslucentOnesStillBlend) {
  auto opaqueImage = [] { return BitmapData::create(8, 8, true, 0xFF806040); };
  auto tilemap = [](const Ref<BitmapData>& sheet, double secondAlpha) {
    auto ts = make<display::Tileset>(sheet);
    int id = ts->addRect({0, 0, 8, 8});
    auto map = make<display::Tilemap>(16, 8, ts, false);
    map->addTile({id, 0, 0});
    display::Tile second{id, 8, 0};
    second.alpha = secondAlpha;
    map->addTile(second);
    return map;
  };
  const uint32_t half = 0xFF4030A0;  // 0x806040 at alpha 0.5 over blue
  struct Case {
    const char* what;
    std::function<Ref<display::DisplayObject>()> make;
    uint32_t left, right;  // pixels at (2, 2) and (10, 2)
  };
  const Case cases[] = {
      {"opaque bitmap", [&] { return Ref<display::DisplayObject>(make<Bitmap>(opaqueImage())); }, 0xFF806040,
       0xFF0000FF},
      {"opaque bitmap at alpha 0.5",
       [&] {
         auto b = make<Bitmap>(opaqueImage());
         b->setAlpha(0.5);
         return Ref<display::DisplayObject>(b);
       },
       half, 0xFF0000FF},
      {"image with one translucent texel",
       [&] {
         auto img = opaqueImage();
         img->setPixel32(2, 2, 0x80806040);
         return Ref<display::DisplayObject>(make<Bitmap>(img));
       },
       half, 0xFF0000FF},
      {"opaque tile map", [&] { return Ref<display::DisplayObject>(tilemap(opaqueImage(), 1)); }, 0xFF806040,
       0xFF806040},
      {"tile map with a tile at alpha 0.5", [&] { return Ref<display::DisplayObject>(tilemap(opaqueImage(), 0.5)); },
       0xFF806040, half},
      {"opaque fill", [&] { return Ref<display::DisplayObject>(rect(0x806040, 1, 0, 0, 8, 8)); }, 0xFF806040,
       0xFF0000FF},
      {"fill at alpha 0.5", [&] { return Ref<display::DisplayObject>(rect(0x806040, 0.5, 0, 0, 8, 8)); }, half,
       0xFF0000FF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto holder = make<Sprite>();
    holder->addChild(c.make());
    auto img = drawn(*holder, 16, 8, 0xFF0000FF);
    EXPECT_TRUE(near(img->getPixel32(2, 2), c.left)) << hex(img->getPixel32(2, 2));
    EXPECT_TRUE(near(img->getPixel32(10, 2), c.right)) << hex(img->getPixel32(10, 2));
  }
}

// An opaque image drawn into by the GPU may become translucent; drawing it
// afterwards must blend.
TEST(RenderPixels, ImageMadeTranslucentByDrawingStillBlends) {
  auto img = BitmapData::create(8, 8, true, 0xFF806040);
  auto first = make<Sprite>();
  first->addChild(make<Bitmap>(img));
  drawn(*first, 8, 8);  // uploads the image as opaque
  img->draw(*rect(0x806040, 1, 0, 0, 8, 8), nullptr, nullptr, display::BlendMode::Erase);
  auto holder = make<Sprite>();
  holder->addChild(make<Bitmap>(img));
  auto out = drawn(*holder, 8, 8, 0xFF0000FF);
  EXPECT_EQ(hex(out->getPixel32(2, 2)), "FF0000FF");
}

// A render hook that draws another subtree into the frame.
class SubtreeHook : public display::CustomDisplayObject {
 public:
  Ref<display::DisplayObject> source;
  geom::Matrix at;
  geom::Rectangle clip;
  void render(render::RenderContext& ctx) override { ctx.renderer().drawInFrame(*source, at, &clip); }
};

// The subtree is drawn as into an image (its own transform and visibility
// left out), under the hook's transform and then the given matrix, cut by
// the clip in the hook's units.
TEST(RenderPixels, RenderHookDrawsASubtreeIntoTheFrame) {
  auto source = rect(0xFF0000, 1, 0, 0, 30, 30);
  source->setX(100);
  source->setVisible(false);
  auto hook = make<SubtreeHook>();
  hook->source = source;
  hook->at = geom::Matrix(1, 0, 0, 1, 5, 0);
  hook->clip = geom::Rectangle(0, 0, 10, 8);
  auto holder = make<Sprite>();
  holder->setX(20), holder->setY(10), holder->setScaleX(2), holder->setScaleY(2);
  holder->addChild(hook);
  stage().addChild(holder);
  auto img = renderStage();
  clearStage();
  // Hook units x 5..10 (the content from 5, the clip to 10), y 0..8: device
  // x 30..40, y 10..26.
  struct Probe {
    int x, y;
    bool red;
  };
  for (Probe p : {Probe{30, 10, true}, Probe{39, 25, true}, Probe{29, 15, false}, Probe{40, 15, false},
                  Probe{35, 9, false}, Probe{35, 26, false}})
    EXPECT_EQ(img->getPixel32(p.x, p.y) == 0xFFFF0000u, p.red) << p.x << ", " << p.y << ": " << hex(img->getPixel32(p.x, p.y));
}

// A render hook that draws another subtree into an image.
class PictureHook : public display::CustomDisplayObject {
 public:
  Ref<display::DisplayObject> source;
  Ref<BitmapData> picture = BitmapData::create(64, 64, true, 0xFF000000);
  void render(render::RenderContext&) override { picture->draw(*source); }
};

// A subtree marked covered in the frame is left out of the frame's walk
// only: a render hook drawing it into the frame and a drawing into an image
// (of it, or of a container holding it, in a frame or not) still show it.
TEST(RenderPixels, ACoveredSubtreeIsLeftOutOfTheFrameOnly) {
  auto scene = make<Sprite>();
  scene->addChild(rect(0xFF0000, 1, 0, 0, 30, 30));
  scene->setCoveredInFrame(true);
  auto holder = make<Sprite>();
  holder->addChild(scene);
  auto hook = make<SubtreeHook>();
  hook->source = holder;
  hook->at = geom::Matrix(1, 0, 0, 1, 40, 0);
  hook->clip = geom::Rectangle(40, 0, 30, 30);
  auto pictureHook = make<PictureHook>();
  pictureHook->source = holder;
  stage().addChild(holder);
  stage().addChild(hook);
  stage().addChild(pictureHook);
  auto covered = renderStage();
  EXPECT_NE(hex(covered->getPixel32(10, 10)), "FFFF0000");
  EXPECT_EQ(hex(covered->getPixel32(50, 10)), "FFFF0000");  // the hook's drawing
  EXPECT_EQ(hex(pictureHook->picture->getPixel32(10, 10)), "FFFF0000");
  EXPECT_EQ(hex(drawn(*scene)->getPixel32(10, 10)), "FFFF0000");
  EXPECT_EQ(hex(drawn(*holder)->getPixel32(10, 10)), "FFFF0000");
  EXPECT_TRUE(scene->visible());
  scene->setCoveredInFrame(false);
  auto shown = renderStage();
  clearStage();
  EXPECT_EQ(hex(shown->getPixel32(10, 10)), "FFFF0000");
  EXPECT_EQ(hex(shown->getPixel32(50, 10)), "FFFF0000");
}

}  // namespace
}  // namespace platform::test
