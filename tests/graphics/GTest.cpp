#include <gtest/gtest.h>

#include <cmath>

#include "GraphicsTestEnvironment.h"
#include "engine/Engine.h"
#include "graphics/G.h"
#include "graphics/fonts/BitmapFont.h"
#include "models/Actor.h"
#include "models/Font.h"
#include "models/PhysicsMode.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/render/Renderer.h"
#include "support/AllocationCounter.h"
#include "support/GameDataSet.h"

namespace {

using com::tessary::Engine;
using com::tessary::graphics::G;
using com::tessary::models::Actor;
using com::tessary::models::Font;
using gamedata::DataSet;
namespace pd = platform::display;
namespace pg = platform::geom;

class GTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::SCALE = 1;
    Engine::cameraX = Engine::cameraY = 0;
    G::drawnStringCache->clear();
    G::drawnStringCacheKeys->clear();
    g = core::make<G>();
    shape = core::make<pd::Shape>();
    g->graphics = shape;
  }
  void TearDown() override {
    Engine::SCALE = 1;
    Engine::cameraX = Engine::cameraY = 0;
    G::drawnStringCache->clear();
    G::drawnStringCacheKeys->clear();
  }
  pd::Graphics& surface() { return shape->graphics(); }
  // The shape drawn into a transparent image of w x h.
  core::Ref<pd::BitmapData> pixels(int w = 40, int h = 40) {
    auto img = pd::BitmapData::create(w, h, true, 0);
    img->draw(*shape);
    return img;
  }
  // A font resource over a fixture font: A and B advance 5, 6 high.
  core::Ref<Font> fixtureFont(int32_t id = 7) {
    DataSet::FontSpec s;
    s.glyphs = {{'A', 0, 0, 4, 6, 5}, {'B', 5, 0, 4, 6, 5}};
    pugi::xml_document doc;
    doc.load_string(DataSet::fontDescription(s).c_str());
    auto f = core::make<Font>(id, 0, "fixture", false);
    f->font = core::make<com::tessary::graphics::fonts::BitmapFont>();
    f->font->loadAngelCode(DataSet::fontImage(s), doc);
    return f;
  }
  core::Ref<G> g;
  core::Ref<pd::Shape> shape;
};

TEST_F(GTest, ConstructionAndStyleReset) {
  Engine::SCALE = 1.5;
  auto fresh = core::make<G>();
  EXPECT_EQ(fresh->scaleX, 1.5);
  EXPECT_EQ(fresh->scaleY, 1.5);
  ASSERT_TRUE(fresh->defaultFont);
  EXPECT_EQ(fresh->defaultFont->ID, -1);
  EXPECT_TRUE(fresh->defaultFont->isDefault);
  EXPECT_EQ(fresh->font.get(), fresh->defaultFont.get());
  EXPECT_EQ(fresh->blendMode, 10);
  EXPECT_EQ(fresh->data->size(), 3u);
  fresh->alpha = 0.3, fresh->strokeSize = 2, fresh->fillColor = 5, fresh->strokeColor = 6, fresh->x = 4;
  fresh->setFont(nullptr);
  fresh->resetGraphicsSettings();
  EXPECT_EQ(fresh->alpha, 1);
  EXPECT_EQ(fresh->strokeSize + fresh->fillColor + fresh->strokeColor, 0);
  EXPECT_EQ(fresh->x, 4);  // the pen stays
  EXPECT_EQ(G::toARGB(0xFF0000, 128), static_cast<int32_t>(0x80FF0000u));
}

TEST_F(GTest, RectanglesScaleAndStrokesDoNot) {
  g->scaleX = g->scaleY = 2;
  g->x = 3, g->y = 4;
  g->fillRect(1, 1, 10, 5);
  EXPECT_EQ(surface().bounds(false), pg::Rectangle(5, 6, 20, 10));
  EXPECT_EQ(g->x, 3);
  EXPECT_EQ(g->y, 4);
  surface().clear();
  g->strokeSize = 4;
  g->fillRect(1, 1, 10, 5);
  EXPECT_EQ(surface().bounds(true), pg::Rectangle(3, 4, 24, 14));  // half the stroke each side
  EXPECT_EQ(surface().thinnestStroke(), 4);
}

TEST_F(GTest, FillPixelUsesTheAssetScale) {
  Engine::SCALE = 1.5;
  g->scaleX = g->scaleY = 3;  // not used by fillPixel
  g->strokeSize = 2;          // a pixel is never outlined
  g->fillPixel(3, 3);
  EXPECT_EQ(surface().bounds(true), pg::Rectangle(4, 4, 1, 1));
}

TEST_F(GTest, RoundRectCornersKeepTheirSizeAtEveryScale) {
  for (double scale : {1.0, 2.0, 3.0}) {
    surface().clear();
    g->scaleX = g->scaleY = scale;
    g->fillColor = 0xFFFFFF;
    g->fillRoundRect(0, 0, 12, 12, 8);
    auto img = pixels();
    // Radius 4 in surface pixels: (0, 0) and (1, 0) lie outside the corner, (4, 0) inside.
    EXPECT_EQ(img->getPixel32(0, 0) >> 24, 0u) << scale;
    EXPECT_EQ(img->getPixel32(1, 0) >> 24, 0u) << scale;
    EXPECT_GT(img->getPixel32(5, 1) >> 24, 200u) << scale;
    EXPECT_GT(img->getPixel32(1, 5) >> 24, 200u) << scale;
  }
}

TEST_F(GTest, PolygonsOfOneAndThreeCorners) {
  g->x = 10, g->y = 10;
  g->beginFillPolygon();
  g->addPointToPolygon(2, 2);
  g->endDrawingPolygon();
  EXPECT_FALSE(surface().hasBounds() && surface().bounds(true).width > 0);
  EXPECT_EQ(g->x, 10);
  g->fillColor = 0xFF0000;
  g->beginFillPolygon();
  g->addPointToPolygon(0, 0);
  g->addPointToPolygon(10, 0);
  g->addPointToPolygon(0, 10);
  g->endDrawingPolygon();
  EXPECT_EQ(surface().bounds(false), pg::Rectangle(10, 10, 10, 10));
  EXPECT_EQ(g->x, 10);
  EXPECT_EQ(g->y, 10);
  auto img = pixels();
  EXPECT_TRUE(graphics_test::near(img->getPixel32(12, 12), 0xFFFF0000));
  EXPECT_EQ(img->getPixel32(18, 18) >> 24, 0u);  // outside the closing edge
}

TEST_F(GTest, ActorBindingAndTheCamera) {
  Actor::Args args;
  args.physicsMode = com::tessary::models::PhysicsMode::MINIMAL_PHYSICS;
  auto actor = Actor::create(args);
  actor->colX = 10, actor->colY = 20;
  Engine::cameraX = 30, Engine::cameraY = 5;
  g->translateToActor(actor);
  EXPECT_TRUE(g->drawActor);
  EXPECT_EQ(g->x, 10);
  g->fillRect(0, 0, 2, 2);
  EXPECT_EQ(surface().bounds(false), pg::Rectangle(-20, 15, 2, 2));  // camera off during the operation
  EXPECT_EQ(g->x, 10);
  surface().clear();
  actor->isHUD = true;
  g->fillRect(0, 0, 2, 2);
  EXPECT_EQ(surface().bounds(false), pg::Rectangle(10, 20, 2, 2));
  // Smooth motion: drawn position less half the size less the offset.
  actor->smoothMove = true;
  actor->drawX = 50, actor->drawY = 60, actor->cacheWidth = 9, actor->cacheHeight = 4;
  actor->currOffset->setTo(1, 2);
  g->moveTo(0, 0);
  EXPECT_EQ(g->x, 50 - 4 - 1);
  EXPECT_EQ(g->y, 60 - 2 - 2);
  g->translateToScreen();
  g->moveTo(3, 4);
  EXPECT_EQ(g->x, 3);
  // Without an actor: the pen stays, and the camera applies as for a scene actor.
  g->x = 7;
  g->translateToActor(nullptr);
  EXPECT_TRUE(g->drawActor);
  EXPECT_EQ(g->x, 7);
  EXPECT_TRUE(g->followsCamera());
}

TEST_F(GTest, DrawImageWithAlphaUsesTheTruncatedByte) {
  auto red = pd::BitmapData::create(4, 4, true, 0xFFFF0000);
  g->alpha = 0.5;
  g->drawImage(red, 2, 2);
  auto img = pixels(10, 10);
  EXPECT_TRUE(graphics_test::near(img->getPixel32(3, 3), 0x7FFF0000)) << graphics_test::hex(img->getPixel32(3, 3));
  EXPECT_EQ(red->getPixel32(0, 0), 0xFFFF0000u);  // the caller's image is unchanged
  // Null and disposed images draw nothing.
  surface().clear();
  g->drawImage(nullptr, 0, 0);
  auto gone = pd::BitmapData::create(2, 2, true, 0xFFFFFFFF);
  gone->dispose();
  g->drawImage(gone, 0, 0);
  EXPECT_TRUE(surface().empty());
}

TEST_F(GTest, TurnedImageFillsExactlyTheTurnedRectangle) {
  auto red = pd::BitmapData::create(4, 2, true, 0xFFFF0000);
  g->drawImage(red, 10, 10, core::Dynamic(M_PI / 2));
  auto img = pixels(30, 30);
  // Turned about (10, 10): the padded 6 x 4 image covers x 6..10, y 10..16; the
  // image one unit in, x 7..9, y 11..15.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      const bool inside = x >= 7 && x < 9 && y >= 11 && y < 15;
      const uint32_t p = img->getPixel32(x, y);
      if (inside)
        EXPECT_TRUE(graphics_test::near(p, 0xFFFF0000, 2)) << x << "," << y << " " << graphics_test::hex(p);
      else
        EXPECT_EQ(p >> 24, 0u) << x << "," << y << " " << graphics_test::hex(p);
    }
}

// An angle that places the image nowhere draws nothing at all, where a finite
// turn of the same image draws it.
TEST_F(GTest, ATurnByNaNOrInfinityDrawsNothing) {
  auto red = pd::BitmapData::create(4, 2, true, 0xFFFF0000);
  for (double angle : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    surface().clear();
    g->drawImage(red, 10, 10, core::Dynamic(angle));
    EXPECT_TRUE(surface().empty()) << angle;
  }
  g->drawImage(red, 10, 10, core::Dynamic(1e-9));
  EXPECT_FALSE(surface().empty());
  EXPECT_TRUE(graphics_test::near(pixels(30, 30)->getPixel32(12, 11), 0xFFFF0000, 2));
}

TEST_F(GTest, TextIsRenderedOnceAndAgedOut) {
  g->font = fixtureFont();
  g->drawString("AB", 0, 0);
  g->drawString("AB", 5, 5);
  ASSERT_EQ(G::drawnStringCache->size(), 1u);
  EXPECT_EQ(G::drawnStringCacheKeys->size(), 1u);
  EXPECT_EQ(g->getCacheKey("AB", g->font.get(), 1), "AB:7:1:0:1");
  g->alpha = 0.5;
  g->drawString("AB", 0, 0);
  EXPECT_EQ(G::drawnStringCache->size(), 2u);
  auto* first = G::drawnStringCache->get(std::string("AB:7:1:0:1")).as<com::tessary::graphics::_G::TemporaryImage>();
  ASSERT_NE(first, nullptr);
  core::Ref<pd::BitmapData> image = first->img;
  EXPECT_EQ(image->width(), 10);
  EXPECT_EQ(image->height(), 6);
  // Drawn only in frame 1: there after the visits of frames 1 to 4, gone at 5.
  for (int frame = 1; frame <= 4; ++frame) {
    G::visitStringCache();
    EXPECT_EQ(G::drawnStringCache->size(), 2u) << frame;
  }
  G::visitStringCache();
  EXPECT_EQ(G::drawnStringCache->size(), 0u);
  EXPECT_EQ(G::drawnStringCacheKeys->size(), 0u);
  EXPECT_TRUE(image->disposed());
  // Nothing measurable, or a font without loaded glyphs: nothing drawn or cached.
  g->drawString("", 0, 0);
  g->font->font = nullptr;
  g->drawString("AB", 0, 0);
  EXPECT_EQ(G::drawnStringCache->size(), 0u);
}

// A text image that aged out with nothing else holding it is cleared and
// drawn again for the next text of its size, as a new image would be.
TEST_F(GTest, AnAgedOutTextImageIsClearedAndDrawnAgainForTheNextTextOfItsSize) {
  using com::tessary::graphics::_G::TemporaryImage;
  g->font = fixtureFont();
  auto cachedImage = [](const std::string& key) {
    auto* entry = G::drawnStringCache->get(key).as<TemporaryImage>();
    return entry ? entry->img.get() : nullptr;
  };
  g->drawString("BAAB", 0, 0);
  const pd::BitmapData* first = cachedImage("BAAB:7:1:0:1");
  ASSERT_NE(first, nullptr);
  surface().clear();  // the next frames draw something else
  const int64_t live = core::Object::liveCount();
  for (int frame = 1; frame <= 5; ++frame) G::visitStringCache();
  ASSERT_EQ(G::drawnStringCache->size(), 0u);
  EXPECT_EQ(core::Object::liveCount(), live) << "the entry and its image wait for reuse";

  g->alpha = 0.5;
  g->drawString("BAAB", 0, 0);
  pd::BitmapData* again = cachedImage("BAAB:7:0.5:0:1");
  ASSERT_EQ(again, first);
  EXPECT_FALSE(again->disposed());
  auto fresh = pd::BitmapData::create(again->width(), again->height(), true, 0);
  g->font->font->renderToImg(*fresh, "BAAB", 0, 0.5, 0, 0, g->font->letterSpacing, g->font->fontScale, 0,
                             false);
  for (int y = 0; y < fresh->height(); ++y)
    for (int x = 0; x < fresh->width(); ++x)
      ASSERT_EQ(again->getPixel32(x, y), fresh->getPixel32(x, y)) << x << "," << y;
}

// A blinking line: a text shown on the stage for some frames, then gone for
// long enough to age out, then back. Once warm its coming back takes its
// aged-out image again, allocates nothing and uploads nothing; the stage that
// drew it holds nothing of it once it is gone.
TEST_F(GTest, ATextThatComesBackAfterAgingOutAllocatesNothingOnceWarm) {
  using com::tessary::graphics::_G::TemporaryImage;
  g->font = fixtureFont();
  graphics_test::stage().addChild(shape);
  const std::string text = "ABBAABBA", key = "ABBAABBA:7:1:0:1";  // a key longer than a short string
  auto frame = [&](bool shown) {
    surface().clear();
    if (shown) g->drawString(text, 0, 0);
    graphics_test::renderer().renderFrame(graphics_test::stage());
    G::visitStringCache();
  };
  const pd::BitmapData* image = nullptr;
  auto blink = [&] {
    for (int i = 0; i < 3; ++i) frame(true);
    auto* entry = G::drawnStringCache->get(key).as<TemporaryImage>();
    ASSERT_NE(entry, nullptr);
    if (image) {
      EXPECT_EQ(entry->img.get(), image) << "the aged-out image is drawn again";
    }
    image = entry->img.get();
    for (int i = 0; i < 6; ++i) frame(false);
    EXPECT_EQ(G::drawnStringCache->size(), 0u);
  };
  // Warm: the image, and the cache's tables at their working size.
  for (int i = 0; i < 4; ++i) blink();
  const uint64_t before = testsupport::allocations();
  const uint64_t uploadsBefore = graphics_test::renderer().textureUploadsTotal();
  for (int i = 0; i < 10; ++i) blink();
  EXPECT_EQ(testsupport::allocations() - before, 0u);
  // Only what this test put there: the stage also holds the application's root.
  graphics_test::stage().removeChild(shape.get());
  // Nothing drew into the waiting image: it comes back with the text's pixels
  // and its texture as they were.
  EXPECT_EQ(graphics_test::renderer().textureUploadsTotal() - uploadsBefore, 0u);
  auto fresh = pd::BitmapData::create(image->width(), image->height(), true, 0);
  g->font->font->renderToImg(*fresh, text, 0, 1, 0, 0, g->font->letterSpacing, g->font->fontScale, 0, false);
  for (int y = 0; y < fresh->height(); ++y)
    for (int x = 0; x < fresh->width(); ++x)
      ASSERT_EQ(image->getPixel32(x, y), fresh->getPixel32(x, y)) << x << "," << y;
}

TEST_F(GTest, TextPixelsCarryTheGlyphsAtTheirAdvance) {
  g->font = fixtureFont();
  g->x = 1;
  g->drawString("AB", 2, 3);
  auto img = pixels(20, 12);
  // A at x 3..6, B at 8..11 (advance 5), rows 3..8; the gap column is empty.
  EXPECT_GT(img->getPixel32(3, 3) >> 24, 250u);
  EXPECT_EQ(img->getPixel32(7, 4) >> 24, 0u);
  EXPECT_GT(img->getPixel32(8, 8) >> 24, 250u);
  EXPECT_EQ(img->getPixel32(8, 9) >> 24, 0u);
}

}  // namespace
