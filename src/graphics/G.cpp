/*
 * Draws lines, shapes, polygons, text and images given in game units into the vector graphics of a
 * display object. Coordinates are scaled and added to the pen (x, y), which is itself in scaled
 * pixels; for an actor that is not on the HUD the camera position is subtracted too. Shapes do
 * this between startGraphics and endGraphics, which must be paired, while text and images take
 * their place from textPosition. Rendered texts live in a static cache shared by the contexts, and
 * visitStringCache has to be called repeatedly to age them out.
 */
#include "graphics/G.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "core/ClassBuilder.h"
#include "engine/Config.h"
#include "engine/Engine.h"
#include "graphics/fonts/BitmapFont.h"
#include "models/Actor.h"
#include "models/Font.h"

namespace com::tessary::graphics {

namespace pd = platform::display;
namespace pg = platform::geom;

DD_DEFINE_CLASS(G, "com.tessary.graphics.G")
namespace _G {
DD_DEFINE_CLASS(TemporaryImage, "com.tessary.graphics._G.TemporaryImage")
void TemporaryImage::registerClass() {
  core::ClassBuilder<TemporaryImage>(staticClass())
      .ctor<>()
      .field("lifetime", &TemporaryImage::lifetime)
      .field("img", &TemporaryImage::img);
}
}  // namespace _G

core::Dynamic G::fontCache;
// The table and the key list hold the same keys: drawString adds to both and visitStringCache
// removes from both. An entry missing from the list would never age.
core::Ref<core::StringMap> G::drawnStringCache = core::make<core::StringMap>();
core::Ref<core::Array> G::drawnStringCacheKeys = core::make<core::Array>();

namespace {
// Counted in calls of visitStringCache, not in time: a text drawn once goes 5, 4, 3, 2, 1 and
// expires on the fifth call, and drawing it again sets it back to 5.
constexpr int32_t kLifetime = 5;

// Entries of the text cache that expired with nothing else holding them or
// their image, kept for the next text of the same image size: the image is
// cleared and drawn again (and uploaded again) instead of made anew. A text
// drawn again under its old key takes that key's entry first and keeps its
// image as it is: nothing could draw into it while it waited, so it still
// holds that text's pixels, and its texture needs no upload. Bounded; an
// entry past the bound has its image disposed.
struct SpareEntry {
  core::Ref<_G::TemporaryImage> entry;
  core::Dynamic key;
  std::string keyText;  // the cache's own copy of the key, its storage for the next key
};
constexpr size_t kSpareEntries = 4;
// Room for all spares is reserved up front, so adding one within the bound does not reallocate the
// vector.
std::vector<SpareEntry>& spareEntries() {
  static std::vector<SpareEntry> spares = [] {
    std::vector<SpareEntry> v;
    v.reserve(kSpareEntries);
    return v;
  }();
  return spares;
}

bool isSpareOf(const SpareEntry& spare, std::string_view key) {
  return spare.key.isString() && spare.key.asString() == key;
}

// The spare entry whose image is w x h, taken off the list: the one left by
// this key if there is one, else any; null when none.
SpareEntry takeSpare(int32_t w, int32_t h, std::string_view key) {
  auto& spares = spareEntries();
  size_t at = spares.size();
  for (size_t i = 0; i < spares.size(); ++i) {
    // The image can be read without a check because visitStringCache only admits entries that have
    // one.
    const pd::BitmapData& img = *spares[i].entry->img;
    if (img.width() != w || img.height() != h) continue;
    // The first image of the right size is remembered as the fallback; the search goes on in case
    // a later one still shows this very text.
    if (at == spares.size()) at = i;
    if (isSpareOf(spares[i], key)) {
      at = i;
      break;
    }
  }
  if (at == spares.size()) return {};
  SpareEntry out = std::move(spares[at]);
  // Order does not matter in this list, so the gap is filled with the last spare instead of
  // shifting the rest.
  spares[at] = std::move(spares.back());
  spares.pop_back();
  return out;
}

void appendNumber(std::string& out, double v) {
  char buf[32];
  // Shortest text that reads back as the same number: equal values give equal
  // keys and different values different ones.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}
void appendNumber(std::string& out, int32_t v) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}
}  // namespace

G::G() : data(core::make<core::Array>()) {
  defaultFont = models::Font::create(-1, 0, "", true);
  scaleX = Engine::SCALE;
  scaleY = Engine::SCALE;
  font = defaultFont;
  for (int i = 0; i < 3; ++i) data->push(core::Dynamic(0.0));
  keyBuffer_.reserve(128);
}

G::~G() = default;

// Null while no target is set. The drawing methods check for that but still run their start and
// end steps, so the pen ends up where it was.
pd::Graphics* G::surface() const {
  // Sprites and shapes own their drawing; the context draws into it.
  return graphics ? const_cast<pd::Graphics*>(graphics->vectorGraphics()) : nullptr;
}

// True also when actor drawing is on without an actor; only screen drawing and HUD actors ignore
// the camera.
bool G::followsCamera() const { return drawActor && (!actor || !actor->isHUD); }

// The actor's top-left corner in game units. With smooth movement it is worked back from the drawn
// centre: drawX 100 and a cacheWidth of 33 give 100 - floor(16.5) = 84, less the current offset if
// there is one.
pg::Point G::actorOrigin(const models::Actor& a) {
  if (a.smoothMove)
    return {a.drawX - std::floor(a.cacheWidth * 0.5) - (a.currOffset ? a.currOffset->x : 0),
            a.drawY - std::floor(a.cacheHeight * 0.5) - (a.currOffset ? a.currOffset->y : 0)};
  return {a.colX, a.colY};
}

void G::resetGraphicsSettings() {
  alpha = 1.0;
  strokeSize = 0;
  fillColor = 0;
  strokeColor = 0;
  font = defaultFont;
}

void G::setFont(const core::Ref<models::Font>& f) {
  if (f) font = f;
}

// The default font keeps the scale it was last given, so it is brought up to date here in case the
// asset scale has changed since.
void G::resetFont() {
  font = defaultFont;
  if (defaultFont && defaultFont->fontScale != Engine::SCALE) defaultFont->fontScale = Engine::SCALE;
}

void G::translate(double dx, double dy) {
  x += dx * scaleX;
  y += dy * scaleY;
}

// On the screen the position is absolute, and with an actor it is measured from the actor's
// corner. With actor drawing on but no actor the pen is not reset first, so the distance is added
// to where it already stands.
void G::moveTo(double mx, double my) {
  if (!drawActor) {
    x = mx * scaleX;
    y = my * scaleY;
    return;
  }
  if (actor) {
    const pg::Point o = actorOrigin(*actor);
    x = o.x * scaleX;
    y = o.y * scaleY;
  }
  x += mx * scaleX;
  y += my * scaleY;
}

void G::translateToScreen() {
  drawActor = false;
  actor = nullptr;
  x = 0;
  y = 0;
}

void G::translateToActor(const core::Ref<models::Actor>& a) {
  drawActor = true;
  actor = a;
  // Without an actor the pen stays where it is.
  if (!a) return;
  const pg::Point o = actorOrigin(*a);
  x = o.x * scaleX;
  y = o.y * scaleY;
}

// Shifts the pen itself by the camera, so the drawing code that follows can use x and y directly.
// Without the matching endGraphics the shift would stay and add up with each further shape.
void G::startGraphics() {
  if (followsCamera()) {
    x -= Engine::cameraX;
    y -= Engine::cameraY;
  }
  pd::Graphics* s = surface();
  if (!s) return;
  // A stroke size of 0 clears the line style, so the fill methods draw an outline only when a
  // stroke size is set.
  if (strokeSize != 0)
    s->lineStyle(strokeSize, static_cast<uint32_t>(strokeColor), alpha);
  else
    s->lineStyle();
}

// Undoes the camera shift, so actor, actor->isHUD and the camera must not change between the two
// calls. The line style is cleared so that it does not carry over to whatever draws next.
void G::endGraphics() {
  if (followsCamera()) {
    x += Engine::cameraX;
    y += Engine::cameraY;
  }
  if (pd::Graphics* s = surface()) s->lineStyle();
}

void G::drawLine(double x1, double y1, double x2, double y2) {
  startGraphics();
  if (pd::Graphics* s = surface()) {
    s->moveTo(x1 * scaleX + x, y1 * scaleY + y);
    s->lineTo(x2 * scaleX + x, y2 * scaleY + y);
  }
  endGraphics();
}

void G::drawRect(double rx, double ry, double w, double h) {
  startGraphics();
  if (pd::Graphics* s = surface()) s->drawRect(rx * scaleX + x, ry * scaleY + y, w * scaleX, h * scaleY);
  endGraphics();
}

void G::fillRect(double rx, double ry, double w, double h) {
  startGraphics();
  if (pd::Graphics* s = surface()) {
    s->beginFill(static_cast<uint32_t>(fillColor), alpha);
    s->drawRect(rx * scaleX + x, ry * scaleY + y, w * scaleX, h * scaleY);
    s->endFill();
  }
  endGraphics();
}

void G::drawRoundRect(double rx, double ry, double w, double h, double arc) {
  startGraphics();
  if (pd::Graphics* s = surface()) s->drawRoundRect(rx * scaleX + x, ry * scaleY + y, w * scaleX, h * scaleY, arc, arc);
  endGraphics();
}

void G::fillRoundRect(double rx, double ry, double w, double h, double arc) {
  startGraphics();
  if (pd::Graphics* s = surface()) {
    s->beginFill(static_cast<uint32_t>(fillColor), alpha);
    s->drawRoundRect(rx * scaleX + x, ry * scaleY + y, w * scaleX, h * scaleY, arc, arc);
    s->endFill();
  }
  endGraphics();
}

// A circle stays round even if the two scales differ, because the radius follows scaleX alone.
void G::drawCircle(double cx, double cy, double radius) {
  startGraphics();
  if (pd::Graphics* s = surface()) s->drawCircle(cx * scaleX + x, cy * scaleY + y, radius * scaleX);
  endGraphics();
}

void G::fillCircle(double cx, double cy, double radius) {
  startGraphics();
  if (pd::Graphics* s = surface()) {
    s->beginFill(static_cast<uint32_t>(fillColor), alpha);
    s->drawCircle(cx * scaleX + x, cy * scaleY + y, radius * scaleX);
    s->endFill();
  }
  endGraphics();
}

void G::fillPixel(double px, double py) {
  startGraphics();
  // Position and size are cut to whole pixels before the pen is added: at a scale of 2, px 3
  // starts 6 pixels from the pen and is 2 wide.
  if (pd::Graphics* s = surface()) {
    // One game pixel at the current asset scale, never outlined.
    const double S = Engine::SCALE;
    s->lineStyle();
    s->beginFill(static_cast<uint32_t>(fillColor), alpha);
    s->drawRect(core::truncToInt(px * S) + x, core::truncToInt(py * S) + y, core::truncToInt(S), core::truncToInt(S));
    s->endFill();
  }
  endGraphics();
}

// Leaves the drawing started, with the pen still shifted by the camera, until endDrawingPolygon.
// Points must be added between those two calls and no other shape drawn in between, as that would
// shift the pen a second time.
void G::beginPolygon(bool outlined) {
  drawPoly = outlined;
  startGraphics();
  if (pd::Graphics* s = surface()) s->moveTo(x, y);
  pointCounter = 0;
}

void G::beginDrawPolygon() { beginPolygon(true); }
void G::beginFillPolygon() { beginPolygon(false); }

void G::addPointToPolygon(double px, double py) {
  const double cx = px * scaleX, cy = py * scaleY;
  pd::Graphics* s = surface();
  // The first point is remembered without the pen offset, for closing the outline later. The fill
  // begins only here, once the path has moved to its real starting point rather than to the pen.
  if (pointCounter == 0) {
    firstX = cx;
    firstY = cy;
    if (s) {
      s->moveTo(x + cx, y + cy);
      if (!drawPoly) s->beginFill(static_cast<uint32_t>(fillColor), alpha);
    }
  }
  ++pointCounter;
  if (s) s->lineTo(x + cx, y + cy);
}

void G::endDrawingPolygon() {
  // With fewer than two points there is no line to close, but endGraphics still has to run to give
  // back the camera shift.
  if (pointCounter >= 2) {
    if (pd::Graphics* s = surface()) {
      s->lineTo(x + firstX, y + firstY);
      if (!drawPoly) s->endFill();
    }
  }
  endGraphics();
}

// Works out the camera shift on a copy, so text and images need no startGraphics and leave the pen
// alone.
pg::Point G::textPosition(double px, double py) const {
  pg::Point p(px * scaleX + x, py * scaleY + y);
  if (followsCamera()) {
    p.x -= Engine::cameraX;
    p.y -= Engine::cameraY;
  }
  return p;
}

// Everything that changes the rendered pixels goes into the key: "Hi" in font 3 at alpha 1, letter
// spacing 0 and scale 2 becomes "Hi:3:1:0:2". The returned reference is to a buffer that is
// reused, so it holds only until the next call.
const std::string& G::buildKey(std::string_view text, const models::Font& f, double a) {
  std::string& k = keyBuffer_;
  k.clear();
  k.append(text);
  k.push_back(':');
  appendNumber(k, f.ID);
  k.push_back(':');
  appendNumber(k, a);
  k.push_back(':');
  appendNumber(k, f.letterSpacing);
  k.push_back(':');
  appendNumber(k, Engine::SCALE);
  return k;
}

// Returns a copy of the key, so the caller's string survives later text drawing; a null font gives
// an empty string.
std::string G::getCacheKey(std::string_view text, const models::Font* f, double a) const {
  if (!f) return std::string();
  G& self = const_cast<G&>(*this);
  return self.buildKey(text, *f, a);
}

// Looks for the finished image in the cache and renders it only on a miss, then fills a rectangle
// of the image's size with it. A spare that still shows this text skips both clearing and
// rendering; one of equal size from another text is cleared and drawn over.
void G::drawString(std::string_view text, double tx, double ty) {
  if (!font) {
    font = defaultFont;
    if (font && font->fontScale != Engine::SCALE) font->fontScale = Engine::SCALE;
  }
  if (!font) return;
  const pg::Point P = textPosition(tx, ty);
  mtx.identity();
  mtx.translate(P.x, P.y);
  const std::string& key = buildKey(text, *font, alpha);
  pd::BitmapData* image = nullptr;
  if (core::Dynamic* hit = drawnStringCache->table().find(std::string_view(key))) {
    auto* entry = hit->as<_G::TemporaryImage>();
    // Each draw renews the lifetime, so a text shown between all visits of the cache is never
    // rendered again.
    entry->lifetime = kLifetime;
    image = entry->img.get();
  } else {
    // A font whose glyphs are not loaded draws and caches nothing.
    fonts::BitmapFont* b = font->font.get();
    if (!b) return;
    const int32_t w = b->getTextWidth(text, font->letterSpacing, font->fontScale);
    const int32_t h = core::truncToInt(b->getFontHeight() * font->fontScale);
    // A text without width or height has no image to make, so nothing is cached for it.
    if (w < 1 || h < 1) return;
    SpareEntry spare = takeSpare(w, h, key);
    // Has to be settled before spare.key is moved away further down.
    const bool sameText = spare.entry && isSpareOf(spare, key);
    core::Ref<pd::BitmapData> img;
    if (spare.entry) {
      img = spare.entry->img;
      if (!sameText) img->fillRect(img->rect(), 0);
    } else {
      img = pd::BitmapData::create(w, h, true, 0);
      spare.entry = core::make<_G::TemporaryImage>();
      spare.entry->img = img;
    }
    if (!sameText) b->renderToImg(*img, text, 0, alpha, 0, 0, font->letterSpacing, font->fontScale, 0, false);
    spare.entry->lifetime = kLifetime;
    // Copies into the string the spare brought along, so its storage can be used again for the new
    // key.
    spare.keyText.assign(key);
    drawnStringCache->table().set(std::move(spare.keyText), core::Dynamic(spare.entry));
    drawnStringCacheKeys->push(sameText ? std::move(spare.key) : core::Dynamic(key));
    // The plain pointer stays valid after img goes out of scope, because the cache entry now holds
    // the image.
    image = img.get();
  }
  pd::Graphics* s = surface();
  if (!image || !s) return;
  // The alpha is baked into the image (it is part of the key).
  s->beginBitmapFill(core::Ref<pd::BitmapData>(image), &mtx, false, Config::antialias);
  s->drawRect(P.x, P.y, image->width(), image->height());
  s->endFill();
}

// A missing or disposed image draws nothing, and a null angle counts as 0. The upright case fills
// the image's own rectangle; a turned image needs the padded copy and bounding box below.
void G::drawImage(const core::Ref<pd::BitmapData>& source, double ix, double iy, const core::Dynamic& angleValue) {
  if (!source || source->disposed()) return;
  const double angle = angleValue.isNull() ? 0.0 : angleValue.toFloat();
  const int w = source->width(), h = source->height();
  rect.setTo(0, 0, w, h);
  point = textPosition(ix, iy);
  mtx.identity();
  mtx.rotate(angle);
  mtx.translate(point.x, point.y);
  core::Ref<pd::BitmapData> image = source;
  if (alpha != 1) {
    // A copy of the image through an alpha image of that opacity.
    rect2.setTo(0, 0, w, h);
    point2.setTo(0, 0);
    // An alpha of 0.5 gives truncToInt(127.5) = 127, so the mask is filled with 0x7F000000. The
    // source is only read, which matters because the caller may show it elsewhere.
    auto mask = pd::BitmapData::create(w, h, true, static_cast<uint32_t>(toARGB(0, core::truncToInt(alpha * 255))));
    auto copy = pd::BitmapData::create(w, h, true, 0);
    copy->copyPixels(*image, rect2, point2, mask.get(), nullptr, true);
    image = copy;
  }
  pd::Graphics* s = surface();
  if (!s) return;
  if (angle == 0) {
    s->beginBitmapFill(image, &mtx);
    s->drawRect(point.x, point.y, w, h);
    s->endFill();
    return;
  }
  // Turned: the image inside a one-pixel transparent border, filling the
  // axis-aligned box of the turned padded image.
  auto padded = pd::BitmapData::create(w + 2, h + 2, true, 0);
  padded->copyPixels(*image, pg::Rectangle(0, 0, w, h), pg::Point(1, 1));
  const pg::Point corners[4] = {mtx.transformPoint({0, 0}), mtx.transformPoint({double(w + 2), 0}),
                                mtx.transformPoint({0, double(h + 2)}),
                                mtx.transformPoint({double(w + 2), double(h + 2)})};
  // For a 10 by 4 image the padded size is 12 by 6, and a quarter turn gives a box 6 wide and 12
  // high. All four corners are compared because which of them is outermost depends on the angle.
  double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const pg::Point& c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  // A turn by NaN (or an infinite angle, whose sine is NaN) puts the image
  // nowhere: a fill under a NaN matrix would paint undefined texels over
  // whatever box were chosen, so nothing is drawn.
  if (!(x1 > x0) || !(y1 > y0)) return;
  s->beginBitmapFill(padded, &mtx, false, Config::antialias);
  s->drawRect(x0, y0, x1 - x0, y1 - y0);
  s->endFill();
}

// Shifting as unsigned keeps an opacity of 128 or more from overflowing a signed integer; the
// result may then be negative, but its bits are right. The colour's top byte must be empty, since
// the two parts are added.
int32_t G::toARGB(int32_t rgb, int32_t a) {
  return static_cast<int32_t>(static_cast<uint32_t>(rgb) + (static_cast<uint32_t>(a) << 24));
}

// One ageing step for the whole text cache. An expired entry becomes a spare if the cache is its
// only holder and there is room; otherwise its image is disposed.
void G::visitStringCache() {
  core::Array& keys = *drawnStringCacheKeys;
  if (keys.empty()) return;
  // Walking backwards makes removal by swapping safe: the key moved into the gap comes from the
  // end and has already had its turn, so no entry ages twice in one call.
  for (size_t i = keys.size(); i-- > 0;) {
    // A copy, because the list slot is overwritten below while the key is still needed.
    const core::Dynamic key = keys[i];
    core::Dynamic* found = drawnStringCache->table().find(std::string_view(key.asString()));
    auto* entry = found ? found->as<_G::TemporaryImage>() : nullptr;
    if (!entry) continue;
    if (--entry->lifetime == 0) {
      auto& spares = spareEntries();
      // A count of 1 means that only the table holds the entry, and only the entry its image. If
      // someone else held the image, drawing a later text into it would change what they show.
      if (entry->refCount() == 1 && entry->img && entry->img->refCount() == 1 && !entry->img->disposed() &&
          spares.size() < kSpareEntries) {
        // The spare takes its own reference before the table lets go; the other way round the
        // entry would be destroyed in between.
        spares.push_back({core::Ref<_G::TemporaryImage>(entry), key, {}});
        drawnStringCache->table().remove(std::string_view(key.asString()), &spares.back().keyText);
      } else {
        if (entry->img) entry->img->dispose();
        drawnStringCache->remove(std::string_view(key.asString()));
      }
      keys[i] = keys[keys.size() - 1];
      keys.pop();
    }
  }
}

// Leaves the rendered texts alone; they go only by ageing in visitStringCache.
void G::resetStatics() { fontCache = core::Dynamic(); }

void G::registerClass() {
  core::ClassBuilder<G>(staticClass())
      .ctor<>()
      .field("defaultFont", &G::defaultFont)
      .field("graphics", &G::graphics)
      .field("x", &G::x)
      .field("y", &G::y)
      .field("scaleX", &G::scaleX)
      .field("scaleY", &G::scaleY)
      .field("alpha", &G::alpha)
      .field("blendMode", &G::blendMode)
      .field("strokeSize", &G::strokeSize)
      .field("fillColor", &G::fillColor)
      .field("strokeColor", &G::strokeColor)
      .field("font", &G::font)
      .field("fontData", &G::fontData)
      .valueField("mtx", &G::mtx)
      .valueField("rect", &G::rect)
      .valueField("rect2", &G::rect2)
      .valueField("point", &G::point)
      .valueField("point2", &G::point2)
      .field("data", &G::data)
      .field("drawPoly", &G::drawPoly)
      .field("pointCounter", &G::pointCounter)
      .field("firstX", &G::firstX)
      .field("firstY", &G::firstY)
      .field("drawActor", &G::drawActor)
      .field("actor", &G::actor)
      .method("resetGraphicsSettings", &G::resetGraphicsSettings)
      .method("setFont", &G::setFont)
      .method("resetFont", &G::resetFont)
      .method("translate", &G::translate)
      .method("moveTo", &G::moveTo)
      .method("translateToScreen", &G::translateToScreen)
      .method("translateToActor", &G::translateToActor)
      .method("startGraphics", &G::startGraphics)
      .method("endGraphics", &G::endGraphics)
      .method("drawLine", &G::drawLine)
      .method("drawRect", &G::drawRect)
      .method("fillRect", &G::fillRect)
      .method("drawRoundRect", &G::drawRoundRect)
      .method("fillRoundRect", &G::fillRoundRect)
      .method("drawCircle", &G::drawCircle)
      .method("fillCircle", &G::fillCircle)
      .method("fillPixel", &G::fillPixel)
      .method("beginDrawPolygon", &G::beginDrawPolygon)
      .method("beginFillPolygon", &G::beginFillPolygon)
      .method("addPointToPolygon", &G::addPointToPolygon)
      .method("endDrawingPolygon", &G::endDrawingPolygon)
      .dynamicMethod("drawString",
                     [](G& g, core::Args a) {
                       // A null text is drawn as an empty string instead of being converted to
                       // text.
                       g.drawString(core::arg(a, 0).isNull() ? std::string() : core::arg(a, 0).toString(),
                                    core::arg(a, 1).toFloat(), core::arg(a, 2).toFloat());
                       return core::Dynamic();
                     })
      .dynamicMethod("drawImage",
                     [](G& g, core::Args a) {
                       // The angle is passed on unconverted, so that drawImage can tell null from
                       // a number.
                       g.drawImage(core::arg(a, 0).asRef<pd::BitmapData>(), core::arg(a, 1).toFloat(),
                                   core::arg(a, 2).toFloat(), core::arg(a, 3));
                       return core::Dynamic();
                     })
      .dynamicMethod("getCacheKey",
                     [](G& g, core::Args a) {
                       return core::Dynamic(g.getCacheKey(core::arg(a, 0).toString(),
                                                          core::arg(a, 1).as<models::Font>(), core::arg(a, 2).toFloat()));
                     })
      .staticMethod("toARGB", &G::toARGB)
      .staticMethod("visitStringCache", &G::visitStringCache)
      .staticMethod("resetStatics", &G::resetStatics)
      .staticField("fontCache", &fontCache)
      .staticField("drawnStringCache", &drawnStringCache)
      .staticField("drawnStringCacheKeys", &drawnStringCacheKeys);
}

}  // namespace com::tessary::graphics
