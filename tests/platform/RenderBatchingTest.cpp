// Draw-call batching, uploads only on pixel changes, no heap allocation in a
// steady frame, drawing into images and render-to-texture passes.
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"
#include "PlatformTestEnvironment.h"
#include "platform/render/GL.h"
#include "platform/render/Renderer.h"
#include "platform/display/Bitmap.h"
#include "platform/display/CustomDisplayObject.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Tilemap.h"
#include "platform/render/RenderContext.h"
#include "platform/render/RenderTexture.h"

namespace platform::test {
namespace {

using core::make;
using core::Ref;
using display::Bitmap;
using display::BitmapData;

Ref<display::Tilemap> fullMap(const Ref<display::Tileset>& ts, int cols, int rows, int size) {
  auto map = make<display::Tilemap>(cols * size, rows * size, ts, false);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) map->addTile({(x + y) % ts->numRects(), double(x * size), double(y * size)});
  return map;
}

Ref<display::Tileset> sheet(uint32_t color) {
  auto img = BitmapData::create(64, 64, true, color);
  img->fillRect({16, 0, 16, 16}, 0xFF202020);
  auto ts = make<display::Tileset>(img);
  for (int i = 0; i < 4; ++i) ts->addRect({double(i * 16), 0, 16, 16});
  return ts;
}

TEST(RenderBatching, ATileMapOfAThousandTilesIsOneDrawCall) {
  auto map = fullMap(sheet(0xFF3060A0), 40, 25, 16);
  ASSERT_EQ(map->numTiles(), 1000);
  stage().addChild(map);
  renderer().renderFrame(stage());
  EXPECT_EQ(renderer().stats().drawCalls, 1);
  EXPECT_EQ(renderer().stats().vertices, 4000u);
  clearStage();
}

// The vertex storage starts small and grows with the largest batch; a batch
// past the most one draw call holds is split. Tiles of 16 pixels every 4
// pixels overlap: each pixel shows the last tile drawn over it, tile (x/4, y/4).
TEST(RenderBatching, BatchesLargerThanAnyBeforeDrawEveryQuad) {
  const uint32_t color = 0xFF3060A0;
  stage().addChild(fullMap(sheet(color), 10, 10, 16));
  renderer().renderFrame(stage());
  EXPECT_EQ(renderer().stats().drawCalls, 1);
  clearStage();

  auto map = fullMap(sheet(color), 240, 84, 4);
  ASSERT_EQ(map->numTiles(), 20160);
  stage().addChild(map);
  auto frame = renderStage();
  EXPECT_EQ(renderer().stats().drawCalls, 2);
  EXPECT_EQ(renderer().stats().vertices, 20160u * 4);
  // Tiles 250, 7300 and 19400 in drawing order: within the first storage,
  // past it, and in the second draw call.
  for (auto [tx, ty] : {std::pair{10, 1}, {100, 30}, {200, 80}}) {
    const uint32_t want = (tx + ty) % 4 == 1 ? 0xFF202020 : color;
    EXPECT_EQ(hex(frame->getPixel32(tx * 4 + 1, ty * 4 + 1)), hex(want)) << tx << "," << ty;
  }
  EXPECT_EQ(renderer().glErrors(), 0);
  clearStage();
}

TEST(RenderBatching, ASurfaceClearedAndRedrawnEveryFrameAllocatesNothingOnceWarm) {
  // A drawing listener's surface: cleared, then the same strokes, fills,
  // shapes and bitmap fills every frame, tessellated and drawn.
  auto text = BitmapData::create(20, 8, true, 0xFFFFFFFF);
  auto shape = make<display::Shape>();
  stage().addChild(shape);
  geom::Matrix m;
  auto redraw = [&] {
    display::Graphics& g = shape->graphics();
    g.clear();
    g.lineStyle(2, 0xFF0000, 1);
    g.beginFill(0x00FF00, 0.5);
    g.drawRect(5, 5, 40, 20);
    g.endFill();
    g.moveTo(0, 0);
    g.lineTo(50, 30);
    g.lineStyle();
    g.beginFill(0x0000FF);
    g.drawCircle(60, 40, 10);
    g.drawRoundRect(80, 10, 30, 20, 8, 8);
    g.endFill();
    g.beginFill(0xFFFF00);
    g.moveTo(100, 50);
    g.lineTo(120, 50);
    g.lineTo(100, 70);
    g.endFill();
    m.identity();
    m.translate(10, 60);
    g.beginBitmapFill(text, &m, false, false);
    g.drawRect(10, 60, 20, 8);
    g.endFill();
  };
  for (int i = 0; i < 3; ++i) {
    redraw();
    renderer().renderFrame(stage());
  }
  const auto warm = renderStage();
  const uint64_t before = testsupport::allocations();
  for (int i = 0; i < 5; ++i) {
    redraw();
    renderer().renderFrame(stage());
  }
  EXPECT_EQ(testsupport::allocations() - before, 0u);
  // Redrawn, the same picture.
  const auto after = renderStage();
  for (int y = 0; y < 80; y += 3)
    for (int x = 0; x < 130; x += 3) ASSERT_EQ(warm->getPixel32(x, y), after->getPixel32(x, y)) << x << "," << y;
  EXPECT_TRUE(near(after->getPixel32(60, 40), 0xFF0000FF)) << hex(after->getPixel32(60, 40));
  EXPECT_TRUE(near(after->getPixel32(15, 63), 0xFFFFFFFF)) << hex(after->getPixel32(15, 63));
  clearStage();
}

// What a surface drew holds its images only until the surface is cleared or
// drawn again without them, drawn or not: an owner that finds its image held
// by nothing else may reuse it.
TEST(RenderBatching, ASurfaceLetsGoOfTheImagesItNoLongerDraws) {
  auto a = BitmapData::create(8, 8, true, 0xFFFF0000);
  auto b = BitmapData::create(8, 8, true, 0xFF00FF00);
  auto shape = make<display::Shape>();
  stage().addChild(shape);
  display::Graphics& g = shape->graphics();
  auto fill = [&](const Ref<BitmapData>& img, double x) {
    g.beginBitmapFill(img, nullptr, false, false);
    g.drawRect(x, 0, 8, 8);
    g.endFill();
  };
  fill(a, 0);
  fill(b, 10);
  renderer().renderFrame(stage());
  // Fewer pieces than before: the last one's image goes with it.
  g.clear();
  fill(a, 0);
  renderer().renderFrame(stage());
  EXPECT_EQ(b->refCount(), 1);
  EXPECT_GT(a->refCount(), 1);
  // Cleared and left empty, so never tessellated again.
  g.clear();
  renderer().renderFrame(stage());
  EXPECT_EQ(a->refCount(), 1);
  EXPECT_EQ(renderer().glErrors(), 0);
  clearStage();
}

TEST(RenderBatching, SteadySceneStaysUnderBudgetWithoutUploadsOrAllocations) {
  // A background, three full-screen tile layers, 100 bitmaps (actors) from a
  // few images and an overlay sprite.
  auto root = make<display::Sprite>();
  auto bg = make<display::Shape>();
  bg->graphics().beginFill(0x203040);
  bg->graphics().drawRect(0, 0, 960, 600);
  bg->graphics().endFill();
  root->addChild(bg);
  Ref<display::Tileset> sheets[3] = {sheet(0xFF804020), sheet(0x80208040), sheet(0x40FFFFFF)};
  for (auto& ts : sheets) root->addChild(fullMap(ts, 60, 38, 16));
  Ref<BitmapData> images[4];
  for (int i = 0; i < 4; ++i) images[i] = BitmapData::create(32, 32, true, 0xFF000000u | (0x405060u * (i + 1)));
  auto actors = make<display::Sprite>();
  for (int i = 0; i < 100; ++i) {
    auto holder = make<display::Sprite>();
    holder->setX((i * 37) % 900);
    holder->setY((i * 53) % 560);
    holder->addChild(make<Bitmap>(images[i % 4]));
    actors->addChild(holder);
  }
  root->addChild(actors);
  stage().addChild(root);

  for (int i = 0; i < 3; ++i) renderer().renderFrame(stage());
  EXPECT_LE(renderer().stats().drawCalls, 150) << "draw calls";
  RecordProperty("drawCalls", renderer().stats().drawCalls);
  EXPECT_EQ(renderer().stats().textureUploads, 0);

  uint64_t allocations = 0;
  for (int i = 0; i < 100; ++i) {
    const uint64_t before = testsupport::allocations();
    renderer().renderFrame(stage());
    allocations += testsupport::allocations() - before;
    ASSERT_EQ(renderer().stats().textureUploads, 0) << "frame " << i;
  }
  EXPECT_EQ(allocations, 0u);

  // A pixel change uploads that image once, and only once.
  images[0]->setPixel32(0, 0, 0xFFFFFFFF);
  renderer().renderFrame(stage());
  EXPECT_EQ(renderer().stats().textureUploads, 1);
  renderer().renderFrame(stage());
  EXPECT_EQ(renderer().stats().textureUploads, 0);
  // lock/unlock turns many writes into one change.
  uint64_t v = images[1]->version();
  images[1]->lock();
  for (int x = 0; x < 32; ++x) images[1]->setPixel32(x, 1, 0xFFFF0000);
  images[1]->unlock();
  EXPECT_EQ(images[1]->version(), v + 1);
  // Drawing into a new image between frames uploads it there: the frame's
  // statistics never see that upload, the running total does.
  renderer().renderFrame(stage());
  const uint64_t total = renderer().textureUploadsTotal();
  auto canvas = BitmapData::create(8, 8, true, 0);
  canvas->draw(*images[2]);
  EXPECT_EQ(renderer().textureUploadsTotal(), total + 1);
  renderer().renderFrame(stage());
  EXPECT_EQ(renderer().stats().textureUploads, 0);
  clearStage();
}

TEST(RenderBatching, ConsecutiveBitmapsOfOneImageShareADrawCallAndOrderIsKept) {
  auto a = BitmapData::create(4, 4, true, 0xFFFF0000);
  auto b = BitmapData::create(4, 4, true, 0xFF00FF00);
  // a, a, b, a: three runs; b must stay above the first two and below the last.
  double xs[] = {0, 2, 4, 6};
  Ref<BitmapData> imgs[] = {a, a, b, a};
  for (int i = 0; i < 4; ++i) {
    auto bm = make<Bitmap>(imgs[i]);
    bm->setX(xs[i]);
    stage().addChild(bm);
  }
  auto frame = renderStage();
  EXPECT_EQ(renderer().stats().drawCalls, 3);
  EXPECT_EQ(hex(frame->getPixel32(5, 1)), "FF00FF00");  // b over the second a
  EXPECT_EQ(hex(frame->getPixel32(7, 1)), "FFFF0000");  // the last a over b
  clearStage();
}

TEST(RenderBatching, DrawingASubtreeAndAnImageIntoAnImage) {
  auto img = BitmapData::create(8, 8, true, 0xFF0000FF);
  auto src = make<display::Sprite>();
  // The source's own transform, alpha and visibility are ignored.
  src->setX(100);
  src->setAlpha(0.1);
  src->setVisible(false);
  auto child = make<Bitmap>(BitmapData::create(2, 2, true, 0xFFFF0000));
  child->setX(1);
  src->addChild(child);
  auto target = BitmapData::create(16, 16, true, 0xFF00FF00);
  geom::Matrix m;
  m.translate(4, 4);
  target->draw(*src, &m);
  EXPECT_EQ(hex(target->getPixel32(5, 4)), "FFFF0000");
  EXPECT_EQ(hex(target->getPixel32(4, 4)), "FF00FF00");  // not cleared first

  // An image source through a colour transform, clipped.
  geom::ColorTransform half(0.5, 0.5, 0.5, 1);
  geom::Rectangle clip(0, 0, 2, 16);
  target->draw(*img, nullptr, &half, 10, &clip);
  EXPECT_TRUE(near(target->getPixel32(1, 1), 0xFF000080)) << hex(target->getPixel32(1, 1));
  EXPECT_EQ(hex(target->getPixel32(2, 1)), "FF00FF00");

  // Drawing an image into itself goes through a copy.
  geom::Matrix shift;
  shift.translate(8, 0);
  target->draw(*target, &shift);
  EXPECT_TRUE(near(target->getPixel32(9, 1), 0xFF000080));

  // A non-transparent target keeps alpha 0xFF.
  auto opaque = BitmapData::create(4, 4, false, 0xFF000000);
  auto translucent = BitmapData::create(4, 4, true, 0x80FFFFFF);
  opaque->draw(*translucent);
  EXPECT_EQ(channel(opaque->getPixel32(1, 1), 24), 255);
  EXPECT_NEAR(channel(opaque->getPixel32(1, 1), 16), 128, 1);
}

// A post-processing pass with raw GL: draws its input texture inverted as a
// full-screen quad into the back buffer.
class InvertPass : public display::CustomDisplayObject {
 public:
  Ref<render::RenderTexture> input;
  int calls = 0;
  ~InvertPass() override {
    if (program_ && render::Renderer::current()) render::gl().deleteProgram(program_);
  }
  void render(render::RenderContext& ctx) override {
    ++calls;
    auto& g = ctx.gl();
    if (!program_) build(g);
    ctx.setRenderToBackBuffer();
    ctx.clear(0, 0, 0, 1);
    // Texture (0, 0) at the bottom-left, as the capture is in screen orientation.
    const float quad[] = {-1, -1, 0, 0, 1, -1, 1, 0, 1, 1, 1, 1, -1, -1, 0, 0, 1, 1, 1, 1, -1, 1, 0, 1};
    g.useProgram(program_);
    g.bindBuffer(GL_ARRAY_BUFFER, 0);
    g.bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    g.activeTexture(GL_TEXTURE0);
    g.bindTexture(GL_TEXTURE_2D, input->glTexture());
    g.uniform1i(g.getUniformLocation(program_, "u_tex"), 0);
    g.disable(GL_BLEND);
    g.disable(GL_SCISSOR_TEST);
    for (GLuint i = 0; i < 4; ++i) g.disableVertexAttribArray(i);
    g.enableVertexAttribArray(0);
    g.enableVertexAttribArray(1);
    g.vertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, quad);
    g.vertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, quad + 2);
    g.drawArrays(GL_TRIANGLES, 0, 6);
  }

 private:
  void build(render::GL& g) {
    const char* vs = "#version 120\nattribute vec2 p; attribute vec2 t; varying vec2 v;"
                     "void main() { v = t; gl_Position = vec4(p, 0.0, 1.0); }";
    const char* fs = "#version 120\nuniform sampler2D u_tex; varying vec2 v;"
                     "void main() { vec4 c = texture2D(u_tex, v); gl_FragColor = vec4(1.0 - c.rgb, 1.0); }";
    GLuint a = g.createShader(GL_VERTEX_SHADER), b = g.createShader(GL_FRAGMENT_SHADER);
    g.shaderSource(a, 1, &vs, nullptr);
    g.shaderSource(b, 1, &fs, nullptr);
    g.compileShader(a);
    g.compileShader(b);
    program_ = g.createProgram();
    g.attachShader(program_, a);
    g.attachShader(program_, b);
    g.bindAttribLocation(program_, 0, "p");
    g.bindAttribLocation(program_, 1, "t");
    g.linkProgram(program_);
    g.deleteShader(a);
    g.deleteShader(b);
  }
  GLuint program_ = 0;
};

TEST(RenderBatching, RenderToTextureHandsTheCaptureToAPassAndBack) {
  auto capture = render::RenderTexture::create(960, 600);
  ASSERT_TRUE(capture);
  auto content = make<display::Shape>();
  content->graphics().beginFill(0xFF0000);
  content->graphics().drawRect(0, 0, 10, 10);
  content->graphics().endFill();
  content->graphics().beginFill(0x00FF00);
  content->graphics().drawRect(10, 0, 10, 10);
  content->graphics().endFill();
  auto pass = make<InvertPass>();
  pass->input = capture;
  stage().addChild(content);
  stage().addChild(pass);
  auto after = make<display::Shape>();  // drawn after the pass, into the back buffer
  after->graphics().beginFill(0xFFFFFF);
  after->graphics().drawRect(30, 0, 5, 5);
  after->graphics().endFill();
  stage().addChild(after);

  renderer().setRenderToTexture(*capture);
  renderer().renderFrame(stage());
  EXPECT_EQ(pass->calls, 1);
  // The capture holds the picture before the pass, upright when read.
  auto captured = renderer().readTexture(*capture);
  EXPECT_EQ(hex(captured->getPixel32(2, 2)), "FFFF0000");
  EXPECT_EQ(hex(captured->getPixel32(12, 2)), "FF00FF00");
  EXPECT_EQ(hex(captured->getPixel32(32, 2)), "FF000000");
  // After the pass the renderer drew the rest into the back buffer.
  EXPECT_EQ(renderer().renderTarget(), nullptr);
  auto screen = renderer().readPixels({0, 0, 960, 600});
  EXPECT_EQ(hex(screen->getPixel32(32, 2)), "FFFFFFFF");
  // The pass drew the capture inverted; the renderer's own drawing after it
  // is intact.
  EXPECT_EQ(hex(screen->getPixel32(2, 2)), "FF00FFFF");
  EXPECT_EQ(hex(screen->getPixel32(12, 2)), "FFFF00FF");
  EXPECT_EQ(hex(screen->getPixel32(100, 100)), "FFFFFFFF");
  EXPECT_EQ(renderer().glErrors(), 0);
  clearStage();
  renderer().setRenderToBackBuffer();
}

}  // namespace
}  // namespace platform::test
