// The engine's members of plain value types and of the render context reached
// by name (the drawing context's scratch values, the transitions' surfaces,
// matrices and rectangles, the post-processing pass's context and lists, the
// GL helpers' contexts, the bitmap font's pen): a table of them, the actor's
// drawing matrices beside it, and what the handles they read as refer to.

#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "core/Reflect.h"
#include "core/ValueRef.h"
#include "graphics/G.h"
#include "graphics/GLUtil.h"
#include "graphics/fonts/BitmapFont.h"
#include "graphics/shaders/InlineShader.h"
#include "graphics/shaders/PostProcess.h"
#include "graphics/transitions/BlindsTransition.h"
#include "graphics/transitions/SlideTransition.h"
#include "models/Actor.h"
#include "models/PhysicsMode.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/render/Renderer.h"
#include "support/ByNameRows.h"
#include "utils/motion/TweenManager.h"

namespace {

using com::tessary::graphics::G;
using com::tessary::graphics::GLUtil;
using com::tessary::models::Actor;
using core::Dynamic;
using effects_test::EffectsTest;
namespace pd = platform::display;
namespace pg = platform::geom;
namespace sh = com::tessary::graphics::shaders;
namespace tr = com::tessary::graphics::transitions;

// Writes the uniform level straight into the red channel, so a test can read the uniform back from
// a rendered pixel: 0.4 comes out as 0.4 × 255 = 102. The texture term is multiplied by 0.0, which
// makes the program refer to uImage0 and vTexCoord without changing the colour.
constexpr const char* kLevelProgram = R"(
uniform sampler2D uImage0;
uniform float level;
varying vec2 vTexCoord;
void main() { gl_FragColor = vec4(level, 0.0, 0.0, 1.0) + 0.0 * texture2D(uImage0, vTexCoord); }
)";

// Gives the tests an actor with only its physics mode chosen; the other arguments keep their
// defaults.
core::Ref<Actor> byNameMembersActor() {
  Actor::Args args;
  args.physicsMode = com::tessary::models::PhysicsMode::MINIMAL_PHYSICS;
  return Actor::create(args);
}

// Builds one table of class, member and kind of access, then lets bynamerows::walk try the rows
// and collect the failures, so a single run reports every broken name and does not stop at the
// first. A member that is renamed or dropped from its class's reflection shows up here as a failed
// row.
TEST_F(EffectsTest, EveryValueMemberOfTheTableResolves) {
  auto g = core::make<G>();
  auto actor = byNameMembersActor();
  auto effect = core::make<sh::InlineShader>(kLevelProgram);
  // Creates the uniform record that instanceOf later hands out for the PostProcess.Uniform rows.
  // Without it the lookup of level would have no record to return.
  effect->model->setUniform("level", Dynamic(0.5));
  auto font = core::make<com::tessary::graphics::fonts::BitmapFont>();
  auto strip = pd::BitmapData::create(8, 4, true, 0xFF000000u);

  const char* const gCls = "com.tessary.graphics.G";
  const char* const pass = "com.tessary.graphics.shaders.PostProcess";
  const char* const glUtil = "com.tessary.graphics.GLUtil";
  const char* const fontCls = "com.tessary.graphics.fonts.BitmapFont";
  // A row's kind says how the member is tried: read, written and read back, or called, with
  // separate kinds for statics. The list after the kind holds a call's arguments or, on some
  // writable rows, a value that suits the member. The order of the rows matters where they share
  // an instance: a polygon is begun before points are added and ended after them, a font is stored
  // before it is fetched, and the font's dispose comes last because a disposed font measures and
  // renders nothing.
  std::vector<bynamerows::Row> rows = {
      {gCls, "mtx", bynamerows::Kind::ReadWrite},
      {gCls, "rect", bynamerows::Kind::ReadWrite},
      {gCls, "rect2", bynamerows::Kind::ReadWrite},
      {gCls, "point", bynamerows::Kind::ReadWrite},
      {gCls, "point2", bynamerows::Kind::ReadWrite},
      {"com.tessary.graphics.transitions.SlideTransition", "graphics", bynamerows::Kind::Read},
      {"com.tessary.graphics.transitions.SlideTransition", "oldSceneMatrix", bynamerows::Kind::ReadWrite},
      {"com.tessary.graphics.transitions.SlideTransition", "newSceneMatrix", bynamerows::Kind::ReadWrite},
      {"com.tessary.graphics.transitions.RectangleTransition", "graphics", bynamerows::Kind::Read},
      {"com.tessary.graphics.transitions.BubblesTransition", "graphics", bynamerows::Kind::Read},
      {"com.tessary.graphics.transitions.BlindsTransition", "blindRect", bynamerows::Kind::ReadWrite},
      {"com.tessary.graphics.transitions.BlindsTransition", "graphics", bynamerows::Kind::Read},
      {"com.tessary.graphics.transitions.PixelizeTransition", "pixelRect", bynamerows::Kind::ReadWrite},
      {pass, "gl", bynamerows::Kind::Read},
      {pass, "uniforms", bynamerows::Kind::Read},
      {pass, "changedUniforms", bynamerows::Kind::Read},
      {pass, "uniformTweens", bynamerows::Kind::Read},
      {"com.tessary.graphics.shaders.PostProcess.Uniform", "id", bynamerows::Kind::ReadWrite},
      {"com.tessary.graphics.shaders.PostProcess.Uniform", "value", bynamerows::Kind::ReadWrite},
      // The drawing context's settings and polygon state, its transforms,
      // shapes, text and images, and its caches.
      {gCls, "resetGraphicsSettings", bynamerows::Kind::Call},
      {gCls, "setFont", bynamerows::Kind::Call, {Dynamic()}},
      {gCls, "resetFont", bynamerows::Kind::Call},
      {gCls, "translate", bynamerows::Kind::Call, {Dynamic(1), Dynamic(2)}},
      {gCls, "moveTo", bynamerows::Kind::Call, {Dynamic(3), Dynamic(4)}},
      {gCls, "translateToScreen", bynamerows::Kind::Call},
      {gCls, "translateToActor", bynamerows::Kind::Call, {Dynamic(actor)}},
      {gCls, "startGraphics", bynamerows::Kind::Call},
      {gCls, "drawLine", bynamerows::Kind::Call, {Dynamic(0), Dynamic(0), Dynamic(4), Dynamic(4)}},
      {gCls, "drawRect", bynamerows::Kind::Call, {Dynamic(0), Dynamic(0), Dynamic(4), Dynamic(4)}},
      {gCls, "fillRect", bynamerows::Kind::Call, {Dynamic(0), Dynamic(0), Dynamic(4), Dynamic(4)}},
      {gCls, "drawRoundRect", bynamerows::Kind::Call, {Dynamic(0), Dynamic(0), Dynamic(4), Dynamic(4), Dynamic(1)}},
      {gCls, "fillRoundRect", bynamerows::Kind::Call, {Dynamic(0), Dynamic(0), Dynamic(4), Dynamic(4), Dynamic(1)}},
      {gCls, "drawCircle", bynamerows::Kind::Call, {Dynamic(2), Dynamic(2), Dynamic(1)}},
      {gCls, "fillCircle", bynamerows::Kind::Call, {Dynamic(2), Dynamic(2), Dynamic(1)}},
      {gCls, "fillPixel", bynamerows::Kind::Call, {Dynamic(1), Dynamic(1)}},
      {gCls, "beginDrawPolygon", bynamerows::Kind::Call},
      {gCls, "addPointToPolygon", bynamerows::Kind::Call, {Dynamic(0), Dynamic(0)}},
      {gCls, "addPointToPolygon", bynamerows::Kind::Call, {Dynamic(4), Dynamic(0)}},
      {gCls, "endDrawingPolygon", bynamerows::Kind::Call},
      {gCls, "beginFillPolygon", bynamerows::Kind::Call},
      {gCls, "addPointToPolygon", bynamerows::Kind::Call, {Dynamic(4), Dynamic(4)}},
      {gCls, "endDrawingPolygon", bynamerows::Kind::Call},
      {gCls, "drawString", bynamerows::Kind::Call, {Dynamic("AB"), Dynamic(0), Dynamic(0)}},
      {gCls, "drawImage", bynamerows::Kind::Call, {Dynamic(strip), Dynamic(0), Dynamic(0)}},
      {gCls, "getCacheKey", bynamerows::Kind::Call, {Dynamic("AB"), Dynamic(), Dynamic(1)}},
      {gCls, "endGraphics", bynamerows::Kind::Call},
      {gCls, "toARGB", bynamerows::Kind::StaticCall, {Dynamic(0xFF0000), Dynamic(255)}},
      {gCls, "visitStringCache", bynamerows::Kind::StaticCall},
      {gCls, "fontCache", bynamerows::Kind::StaticReadWrite, {Dynamic(core::make<core::StringMap>())}},
      {gCls, "drawnStringCache", bynamerows::Kind::StaticReadWrite},
      {gCls, "drawnStringCacheKeys", bynamerows::Kind::StaticReadWrite},
      {gCls, "resetStatics", bynamerows::Kind::StaticCall},
      // The pass's own members: its texture and program, clock and slots,
      // remade and captured, its uniforms set, read and tweened.
      {pass, "texture", bynamerows::Kind::ReadWrite},
      {pass, "fullScreenShader", bynamerows::Kind::ReadWrite},
      {pass, "buffer", bynamerows::Kind::Read},
      {pass, "basicShader", bynamerows::Kind::Read},
      {pass, "time", bynamerows::Kind::ReadWrite},
      {pass, "timeScale", bynamerows::Kind::ReadWrite},
      {pass, "vertexSlot", bynamerows::Kind::ReadWrite},
      {pass, "texCoordSlot", bynamerows::Kind::ReadWrite},
      {pass, "imageUniform", bynamerows::Kind::ReadWrite},
      {pass, "resolutionUniform", bynamerows::Kind::ReadWrite},
      {pass, "resolutionUsUniform", bynamerows::Kind::ReadWrite},
      {pass, "timeUniform", bynamerows::Kind::ReadWrite},
      {pass, "rebuild", bynamerows::Kind::Call},
      {pass, "createTexture", bynamerows::Kind::Call, {Dynamic(16), Dynamic(16)}},
      {pass, "capture", bynamerows::Kind::Call},
      {pass, "setUniform", bynamerows::Kind::Call, {Dynamic("level"), Dynamic(0.25)}},
      {pass, "getUniform", bynamerows::Kind::Call, {Dynamic("level")}},
      {pass, "tweenUniform", bynamerows::Kind::Call, {Dynamic("level"), Dynamic(0.75), Dynamic(0.1)}},
      {pass, "UNIFORM_NOT_FOUND", bynamerows::Kind::StaticRead},
      {pass, "vertexShader", bynamerows::Kind::StaticRead},
      {pass, "vertices", bynamerows::Kind::StaticRead},
      {pass, "isSupported", bynamerows::Kind::StaticRead},
      {glUtil, "gl", bynamerows::Kind::StaticRead},
      {glUtil, "renderer", bynamerows::Kind::StaticRead},
      {glUtil, "context", bynamerows::Kind::StaticRead},
      {glUtil, "context3D", bynamerows::Kind::StaticRead},
      {glUtil, "textureMaxSize", bynamerows::Kind::StaticRead},
      {glUtil, "MAX_TEXTURE_CAP", bynamerows::Kind::StaticReadWrite},
      {glUtil, "initialize", bynamerows::Kind::StaticCall},
      {glUtil, "uploadTexture", bynamerows::Kind::StaticCall, {Dynamic(pd::BitmapData::create(4, 4, true, 0)), Dynamic(false)}},
      {glUtil, "disposeSoftwareBuffer", bynamerows::Kind::StaticCall, {Dynamic(pd::BitmapData::create(4, 4, true, 0))}},
      {glUtil, "clearTexture", bynamerows::Kind::StaticCall, {Dynamic(pd::BitmapData::create(4, 4, true, 0))}},
      {glUtil, "createNewTexture", bynamerows::Kind::StaticCall, {Dynamic(16)}},
      {fontCls, "_point", bynamerows::Kind::ReadWrite},
      {fontCls, "prepareBitmapData", bynamerows::Kind::Call, {Dynamic(strip), Dynamic(core::make<core::Array>())}},
      {fontCls, "ZERO_POINT", bynamerows::Kind::StaticRead},
      // The font's glyph table and measures, made from a strip and a
      // description, set glyph by glyph, drawn, measured, stored and fetched.
      {fontCls, "_glyphs", bynamerows::Kind::ReadWrite},
      {fontCls, "_num_letters", bynamerows::Kind::ReadWrite},
      {fontCls, "_tileset", bynamerows::Kind::Read},
      {fontCls, "_glyphString", bynamerows::Kind::ReadWrite, {Dynamic("AB")}},
      {fontCls, "_maxHeight", bynamerows::Kind::ReadWrite},
      {fontCls, "isDefault", bynamerows::Kind::ReadWrite},
      {fontCls, "lineSpacing", bynamerows::Kind::ReadWrite},
      {fontCls, "numLetters", bynamerows::Kind::Read},
      {fontCls, "loadPixelizer", bynamerows::Kind::Call, {Dynamic(strip), Dynamic("AB")}},
      {fontCls, "loadAngelCode", bynamerows::Kind::Call, {Dynamic(strip), Dynamic("<font/>")}},
      {fontCls, "reset", bynamerows::Kind::Call},
      {fontCls, "setGlyph", bynamerows::Kind::Call,
       {Dynamic(65), core::wrapValue(pg::Rectangle(0, 0, 4, 4)), Dynamic(0), Dynamic(0), Dynamic(0), Dynamic(4)}},
      {fontCls, "render", bynamerows::Kind::Call,
       {Dynamic(), Dynamic("A"), Dynamic(0), Dynamic(0), Dynamic(0), Dynamic(0), Dynamic(1), Dynamic(0)}},
      {fontCls, "renderToImg", bynamerows::Kind::Call,
       {Dynamic(pd::BitmapData::create(16, 16, true, 0)), Dynamic("A"), Dynamic(0), Dynamic(0), Dynamic(0), Dynamic(0),
        Dynamic(0), Dynamic(1), Dynamic(0)}},
      {fontCls, "getTextWidth", bynamerows::Kind::Call, {Dynamic("A")}},
      {fontCls, "getFontHeight", bynamerows::Kind::Call},
      {fontCls, "get_numLetters", bynamerows::Kind::Call},
      {fontCls, "containsCharacter", bynamerows::Kind::Call, {Dynamic("A")}},
      {fontCls, "getTileset", bynamerows::Kind::Call},
      {fontCls, "toARGB", bynamerows::Kind::StaticCall, {Dynamic(0xFF), Dynamic(255)}},
      {fontCls, "_storedFonts", bynamerows::Kind::StaticRead},
      {fontCls, "store", bynamerows::Kind::StaticCall, {Dynamic("byNameRows"), Dynamic(font)}},
      {fontCls, "fetch", bynamerows::Kind::StaticCall, {Dynamic("byNameRows")}},
      {fontCls, "dispose", bynamerows::Kind::Call},
  };
  // These fields need no value of their own in the row, so one loop adds them all. They share the
  // instance g with the call rows above.
  for (const char* f : {"x", "y", "scaleX", "scaleY", "alpha", "blendMode", "strokeSize", "fillColor", "strokeColor",
                        "drawPoly", "pointCounter", "firstX", "firstY", "drawActor", "defaultFont", "font", "data",
                        "actor"})
    rows.push_back({gCls, f, bynamerows::Kind::ReadWrite});
  // The row brings a Sprite, an object graphics can hold, in place of the empty argument list the
  // plain fields get. fontData below gets a StringMap for the same reason.
  rows.push_back({gCls, "graphics", bynamerows::Kind::ReadWrite, {Dynamic(core::make<pd::Sprite>())}});
  rows.push_back({gCls, "fontData", bynamerows::Kind::ReadWrite, {Dynamic(core::make<core::StringMap>())}});
  // The transitions' other members: numbers written and read back, the
  // images and shapes they draw with read.
  const auto fields = [&rows](const char* cls, std::initializer_list<const char*> numbers,
                              std::initializer_list<const char*> objects) {
    // Numbers are tried in both directions.
    for (const char* f : numbers) rows.push_back({cls, f, bynamerows::Kind::ReadWrite});
    // Objects are only read: this list makes no claim that they can be replaced by name.
    for (const char* f : objects) rows.push_back({cls, f, bynamerows::Kind::Read});
  };
  const char* const slide = "com.tessary.graphics.transitions.SlideTransition";
  fields(slide, {"osm_xy", "nsm_xy", "tx", "ty"}, {"sceneSpr", "sceneCol", "oldBitmap", "newBitmap", "drawBitmap", "rect"});
  // The four directions are statics of the class, so their rows are static reads and need no
  // instance.
  for (const char* d : {"SLIDE_UP", "SLIDE_DOWN", "SLIDE_LEFT", "SLIDE_RIGHT"})
    rows.push_back({slide, d, bynamerows::Kind::StaticRead});
  fields("com.tessary.graphics.transitions.RectangleTransition",
         {"color", "size", "beginWidth", "endWidth", "beginHeight", "endHeight"}, {"rectangleImg", "rect"});
  fields("com.tessary.graphics.transitions.BubblesTransition",
         {"color", "numBubbles", "radius", "beginRadius", "endRadius", "screenWidth", "screenHeight"},
         {"rect", "drawBitmap", "bubblePositions"});
  fields("com.tessary.graphics.transitions.BlindsTransition",
         {"color", "numBlinds", "blindWidth", "beginBlindWidth", "endBlindWidth"}, {"rect"});
  fields("com.tessary.graphics.transitions.PixelizeTransition",
         {"beginPixelSize", "endPixelSize", "c", "r", "xOverflow", "yOverflow", "halfSize"},
         {"pixelSizeTween", "srcImg", "displayImg", "displayBitmap"});
  // Supplies the object a row is tried on. Classes are compared by the address of their
  // staticClass, so the test relies on there being one class object for each type. The first four
  // cases return objects prepared above, which lets state carry over from one row to the next;
  // other classes, the transitions among them, get an empty instance made without running a
  // constructor's arguments.
  auto instanceOf = [&](const core::Class& cls) -> core::Ref<core::Object> {
    if (&cls == &G::staticClass()) return g;
    // The effect's own pass is used because it was built with a program and already holds the
    // uniform level, which the rows for setUniform, getUniform and tweenUniform name.
    if (&cls == &sh::PostProcess::staticClass()) return core::Ref<core::Object>(effect->model.get());
    if (&cls == &com::tessary::graphics::fonts::BitmapFont::staticClass()) return font;
    // A uniform record is taken from the pass's map, so the rows for its members work on a record
    // that the pass itself made.
    if (&cls == &sh::PostProcess::Uniform::staticClass())
      return core::Ref<core::Object>(effect->model->uniforms->get("level").asObject());
    return cls.createEmptyInstance();
  };
  // The walk returns its failures as a list; an empty list is success, and lines turns the rest
  // into the message shown.
  const auto failures = bynamerows::walk(rows, instanceOf);
  EXPECT_TRUE(failures.empty()) << bynamerows::lines(failures);

  // The actor's two drawing matrices, which the drawing context writes: the
  // actor's own table is the models', so they are tried here on their own.
  for (const char* f : {"transformMatrix", "drawMatrix"}) {
    const core::Member* m = actor->getClass().findMember(core::Name(f));
    // Asserted, not just expected, because the member's kind and class are read from m in the next
    // step.
    ASSERT_TRUE(m) << f;
    // The first lambda reads the matrix by name and the second writes it by name. An empty string
    // means that the write and the restoring of the old value both worked; otherwise the string
    // describes what failed.
    EXPECT_EQ(bynamerows::writeAndRestore(
                  nullptr, [&] { return core::getField(*actor, core::Name(f)); },
                  [&](const Dynamic& v) { core::setField(*actor, core::Name(f), v); }, m->kind, m->objectClass),
              "")
        << f;
  }
}

// Fixes the two directions of value access by name. Reading a field gives a handle that refers to
// the holder's own value, so later changes are seen through it and writes go back to the holder.
// Assigning a field copies the value, so the source and the field stay independent afterwards.
TEST_F(EffectsTest, ValueFieldsReadAsHandlesOnTheHoldersOwnValues) {
  auto g = core::make<G>();
  g->graphics = core::make<pd::Shape>();
  // Read before a drawing, the handles show what the drawing leaves there.
  Dynamic rect = core::getField(*g, "rect");
  // Both handles are taken before the drawing on purpose: if reading made a copy, they would still
  // show the old values after drawImage.
  Dynamic point = core::getField(*g, "point");
  // A 6 × 4 image drawn at 3, 5 leaves its size in rect as 0, 0, 6, 4, its position in point, and
  // the x position 3 as the matrix's tx.
  g->drawImage(pd::BitmapData::create(6, 4, true, 0xFFFFFFFFu), 3, 5);
  EXPECT_EQ(*core::valueIn<pg::Rectangle>(rect), pg::Rectangle(0, 0, 6, 4));
  EXPECT_EQ(*core::valueIn<pg::Point>(point), pg::Point(3, 5));
  EXPECT_EQ(core::getField(core::getField(*g, "mtx"), "tx").toFloat(), 3);
  // Writes through a handle reach the holder; writing a field copies a value in,
  // and a value of another type leaves it as it was.
  core::setField(*point.asObject(), "x", Dynamic(8));
  // Read from the C++ member, not through the handle, to show that the write reached g itself.
  EXPECT_EQ(g->point.x, 8);
  // The box owns its rectangle. After the assignment its x is changed to 50, and rect2 must still
  // start at 1: a shared reference would carry the 50 across.
  auto box = core::make<core::ValueRef<pg::Rectangle>>(pg::Rectangle(1, 2, 3, 4));
  core::setField(*g, "rect2", Dynamic(box));
  box->value().x = 50;
  EXPECT_EQ(g->rect2, pg::Rectangle(1, 2, 3, 4));
  // Two mismatches are tried in turn, a handle on a point and a plain integer. Neither can become
  // a rectangle, and the old value 1, 2, 3, 4 has to survive both.
  core::setField(*g, "rect2", point);
  core::setField(*g, "rect2", Dynamic(7));
  EXPECT_EQ(g->rect2, pg::Rectangle(1, 2, 3, 4));

  // The actor's matrices: the handle outlives the read and keeps the actor.
  auto actor = byNameMembersActor();
  Dynamic draw = core::getField(*actor, "drawMatrix");
  // The method is called on the handle but changes the actor's matrix in place, so the translation
  // of 4, -2 appears in drawMatrix below.
  core::callMethod(*draw.asObject(), "translate", core::Args(std::vector<Dynamic>{Dynamic(4), Dynamic(-2)}));
  EXPECT_EQ(actor->drawMatrix.tx, 4);
  EXPECT_EQ(actor->drawMatrix.ty, -2);
  // A handle is accepted as the source of an assignment; the matrix it refers to is copied into
  // transformMatrix.
  core::setField(*actor, "transformMatrix", draw);
  EXPECT_EQ(actor->transformMatrix, actor->drawMatrix);
  // The plain pointer does not keep the actor alive. Once the reference is dropped, the handle in
  // draw is what holds it, and without that the address compared below would belong to a destroyed
  // object.
  Actor* raw = actor.get();
  actor = nullptr;
  EXPECT_EQ(core::valueIn<pg::Matrix>(draw), &raw->drawMatrix);

  // A transition's surface is its shape's, and its working rectangle its own.
  auto blinds = core::make<tr::BlindsTransition>(Dynamic(tr::Transition::IN), 0.5, 4, 0);
  // The checks that follow look at a transition that is running: after start the blind rectangle
  // has the full height of the test stage. cleanup at the end closes what start opened.
  blinds->start();
  EXPECT_EQ(core::getField(*blinds, "graphics").asObject(), blinds->rect.get());
  // Compares addresses, not contents, so a copy with equal numbers would fail.
  EXPECT_EQ(core::valueIn<pg::Rectangle>(core::getField(*blinds, "blindRect")), &blinds->blindRect);
  EXPECT_EQ(blinds->blindRect.height, effects_test::kH);
  blinds->cleanup();
}

// Follows one uniform from a property on the effect to a pixel on the screen. Setting the property
// stores a record in the uniforms map and queues that record in changedUniforms; drawing a frame
// uploads what is queued and empties the list. Reflection has to return these same two lists,
// because a script that fills a copy would change nothing in the picture.
TEST_F(EffectsTest, ThePassListsAreTheListsItUses) {
  auto effect = core::make<sh::InlineShader>(kLevelProgram);
  sh::PostProcess& pass = *effect->model;
  EXPECT_EQ(core::getField(pass, "gl").asObject()->getClass().name(), "platform.render.GL");
  effect->setProperty("level", Dynamic(0.4));
  Dynamic uniforms = core::getField(pass, "uniforms");
  // Identity is asserted because the rest of the test depends on working with the pass's own
  // lists.
  ASSERT_EQ(uniforms.asObject(), pass.uniforms.get());
  Dynamic record = pass.uniforms->get("level");
  EXPECT_EQ(core::getField(record, "value").toFloat(), 0.4);
  EXPECT_GE(core::getField(record, "id").toInt(), 0);
  Dynamic queue = core::getField(pass, "changedUniforms");
  // The single setProperty call has queued one record, and no frame has been drawn since to empty
  // the queue.
  ASSERT_EQ(queue.as<core::Array>()->size(), 1u);
  // What a script queues that is no record is passed over at the upload.
  queue.as<core::Array>()->push(Dynamic("not a record"));
  effect->enable();
  // The shift and mask pick the red byte out of the ARGB pixel: 0.4 × 255 = 102, with a tolerance
  // of 1 for rounding.
  EXPECT_NEAR((frame()->getPixel32(480, 300) >> 16) & 255, 102, 1);
  // The handle was taken before the frame and still sees the queue, so the upload empties the list
  // in place and does not put a new one there. The entry that was no record is gone too.
  EXPECT_TRUE(queue.as<core::Array>()->empty());
  // A value written into the record by name and queued reaches the program.
  core::setField(*record.asObject(), "value", Dynamic(0.8));
  // The frame before has emptied the queue, so the record is pushed again for the next upload; 0.8
  // × 255 = 204.
  queue.as<core::Array>()->push(record);
  EXPECT_NEAR((frame()->getPixel32(480, 300) >> 16) & 255, 204, 1);
  effect->disable();
}

// Checks who is responsible for stopping a uniform's tween. The map uniformTweens can be edited by
// name, so the pass must not depend on it to find its tweens when it is destroyed. A tween left
// running would write into freed memory.
TEST_F(EffectsTest, APassCancelsItsTweensWhateverBecameOfItsTweenMap) {
  auto effect = core::make<sh::InlineShader>(kLevelProgram);
  // Starts the uniform from a known 0, so the value above 0 after the first update can only come
  // from the tween.
  effect->setProperty("level", Dynamic(0.0));
  effect->tweenProperty("level", 1.0, 1.0);
  // A plain pointer is used because a counted reference would keep the pass alive when the effect
  // is released. It must not be used after that point.
  sh::PostProcess* pass = effect->model.get();
  // Holding the tween here keeps it alive after it leaves the map and the pass is gone, so its
  // active flag can still be read at the end.
  Dynamic tween = pass->uniformTweens->get("level");
  ASSERT_NE(tween.asObject(), nullptr);
  // A script takes the tween out of the map; the pass still owns what it made.
  pass->uniformTweens->remove(std::string("level"));
  com::tessary::utils::motion::TweenManager::update(10);
  // Removing the map entry has not stopped the tween: it still writes to the uniform while the
  // pass exists.
  EXPECT_GT(pass->getUniform("level"), 0);
  effect = nullptr;  // the pass goes with its effect
  // The tween no longer calls into the pass that went.
  for (int i = 0; i < 20; ++i) com::tessary::utils::motion::TweenManager::update(10);
  // The flag has to be off because the pass cancelled the tween, although the map no longer led to
  // it.
  EXPECT_EQ(core::getField(tween, "active").toBool(), false);
}

// Covers GLUtil's statics on both sides of initialize: null before it, objects with a class after
// it. Reflection reads the current state at each call, so the same names give different answers in
// one test.
TEST_F(EffectsTest, TheGlHelpersContextsAreObjectsOnceInitialised) {
  const core::Class& cls = GLUtil::staticClass();
  // Other tests may have initialised the helper already, so it is put back first; otherwise the
  // null checks would depend on the order of the tests.
  GLUtil::forget();
  EXPECT_TRUE(core::getStatic(cls, "gl").isNull());
  EXPECT_TRUE(core::getStatic(cls, "context3D").isNull());
  // The remaining checks need this call, and it also leaves the helper initialised for tests that
  // run later.
  GLUtil::initialize();
  Dynamic renderer = core::getStatic(cls, "renderer");
  ASSERT_NE(renderer.asObject(), nullptr);
  EXPECT_EQ(renderer.asObject()->getClass().name(), "platform.render.Renderer");
  // The limit read by name is compared with the one the current renderer reports in C++, so the
  // object reached by reflection has to stand for the live renderer and not just carry its class
  // name.
  EXPECT_EQ(core::getField(renderer, "maxTextureSize").toInt(), platform::render::Renderer::current()->maxTextureSize());
  // The renderer is also the render and 3-D context: one object, read each time.
  EXPECT_EQ(core::getStatic(cls, "context").asObject(), renderer.asObject());
  EXPECT_EQ(core::getStatic(cls, "context3D").asObject(), renderer.asObject());
  EXPECT_EQ(core::getStatic(cls, "gl").asObject()->getClass().name(), "platform.render.GL");
}

}  // namespace
