// The walk of the display list: each object's transform, colour, blend mode,
// filters and clip, and the quads of vector graphics, bitmaps and tile maps;
// render hooks, and drawing into images.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/display/Bitmap.h"
#include "platform/display/BlendMode.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/CustomDisplayObject.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Tilemap.h"
#include "platform/render/GL.h"
#include "platform/render/Renderer.h"
#include "platform/render/RendererDetail.h"
#include "platform/sys/Log.h"

namespace platform::render {

using display::BitmapData;
using display::DisplayKind;
namespace BM = display::BlendMode;
using renderer_detail::readsDestination;

namespace {
// Which fragment program gives a colour's exact result: the identity needs
// no colour at all; no offsets and no multiplier above 1 need a plain multiply.
Renderer::ColorKind colorKind(const int16_t mul[4], const int16_t off[4]) {
  bool identity = true;
  for (int i = 0; i < 4; ++i) {
    // 4096 stands for a multiplier of 1: 2048 throughout gives Multiply, while 4097 or an offset
    // of 1 in a single channel gives Full.
    if (off[i] != 0 || mul[i] > 4096 || mul[i] < 0) return Renderer::ColorKind::Full;
    identity = identity && mul[i] == 4096;
  }
  return identity ? Renderer::ColorKind::Identity : Renderer::ColorKind::Multiply;
}

// Rounds to nearest and saturates, so a multiplier of 8, which would be 32768, is held at 32767
// instead of wrapping to a negative value.
int16_t clamp16(double v) { return static_cast<int16_t>(std::clamp(std::lround(v), -32768l, 32767l)); }
}  // namespace

// True only when every drawn texel is sure to keep alpha 1. Colour multipliers below 1 are allowed
// since they leave alpha alone; a filter or an offset could change it.
bool Renderer::opaqueSource(const Texture& t, int blend, const FilterChain* chain, const int16_t mul[4],
                            ColorKind color) {
  return t.opaque && blend == BM::Normal && !chain && color != ColorKind::Full && mul[3] == 4096;
}

// Folds a fill's colour and alpha into the transform's multipliers, in fixed point with 4096 as 1;
// offsets stay in colour units of 0 to 255. A red of 128 with multiplier 1 becomes 128 / 255 *
// 4096, rounded to 2056.
void Renderer::encodeColor(const geom::ColorTransform& ct, uint32_t rgb, double alpha, int16_t mul[4],
                           int16_t off[4]) const {
  mul[0] = clamp16(((rgb >> 16) & 255) / 255.0 * ct.redMultiplier * 4096);
  mul[1] = clamp16(((rgb >> 8) & 255) / 255.0 * ct.greenMultiplier * 4096);
  mul[2] = clamp16((rgb & 255) / 255.0 * ct.blueMultiplier * 4096);
  mul[3] = clamp16(alpha * ct.alphaMultiplier * 4096);
  off[0] = clamp16(ct.redOffset);
  off[1] = clamp16(ct.greenOffset);
  off[2] = clamp16(ct.blueOffset);
  off[3] = clamp16(ct.alphaOffset);
}

// Builds the chain for an object and its subtree in a slot of chains_, which drawNode gives back
// by restoring chainDepth_. The object's own matrices come first and the parent's follow, so
// inherited filters act on the already filtered colour.
const Renderer::FilterChain* Renderer::pushFilters(const display::DisplayObject& o, const FilterChain* parent) {
  // Collect this object's colour matrices, then the inherited ones.
  std::array<std::array<float, 20>, 16> list;
  int n = 0;
  for (auto& f : o.filters()) {
    auto* cm = dynamic_cast<const display::ColorMatrixFilter*>(f.get());
    if (!cm) {
      if (!warnedFilter_) log(LogWarning, "only colour-matrix filters are drawn; other filters ignored");
      warnedFilter_ = true;
      continue;
    }
    // At most 16 matrices of one object count; later ones are ignored.
    if (n == 16) break;
    for (int i = 0; i < 20; ++i) list[n][i] = static_cast<float>(cm->matrix()[i]);
    ++n;
  }
  // Nothing of its own to add: the parent's chain is shared and no slot is used.
  if (n == 0) return parent;
  // Doubling relies on the pool not being empty, as twice zero is still zero.
  if (chainDepth_ >= chains_.size()) chains_.resize(chains_.size() * 2);
  FilterChain& c = chains_[chainDepth_++];
  c = FilterChain{};
  auto put = [&](const std::array<float, 20>& m) {
    if (c.count < 4) {
      // The filter's matrix has rows of five, the fifth being the offset; the chain stores 4x4 by
      // columns with offsets apart. Row 0, column 2 moves from index 2 to index 8, and an offset
      // of 51 becomes 0.2.
      for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) c.m[c.count][col * 4 + row] = m[row * 5 + col];
      for (int row = 0; row < 4; ++row) c.o[c.count][row] = m[row * 5 + 4] / 255.0f;
      ++c.count;
      return;
    }
    // More than four: compose into the last (without the intermediate limit).
    auto& L = c.m[3];
    auto& lo = c.o[3];
    // The product is built aside because each of its entries reads several old entries of L and
    // lo.
    std::array<float, 16> R{};
    std::array<float, 4> ro{};
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 4; ++col) {
        float s = 0;
        // m applies after L, so this is the product m times L.
        for (int k = 0; k < 4; ++k) s += m[row * 5 + k] * L[col * 4 + k];
        R[col * 4 + row] = s;
      }
      float s = m[row * 5 + 4] / 255.0f;
      // The earlier offset passes through m as well: if L adds 0.2 to red and m halves red, 0.1
      // remains, plus m's own offset.
      for (int k = 0; k < 4; ++k) s += m[row * 5 + k] * lo[k];
      ro[row] = s;
    }
    L = R;
    lo = ro;
  };
  for (int i = 0; i < n; ++i) put(list[i]);
  if (parent) {
    // The parent's matrices are turned back into rows of five with offsets up to 255, the one
    // layout put takes. Three own and two inherited matrices make five, so the last is composed
    // into slot 3.
    for (int i = 0; i < parent->count; ++i) {
      std::array<float, 20> m{};
      for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) m[row * 5 + col] = parent->m[i][col * 4 + row];
      for (int row = 0; row < 4; ++row) m[row * 5 + 4] = parent->o[i][row] * 255.0f;
      put(m);
    }
  }
  return &c;
}

// Draws one frame: clears the target to the stage's colour with alpha forced to 1, walks the tree
// from an untouched state, and flushes what is left.
void Renderer::renderFrame(display::Stage& stage) {
  stats_ = {};
  // A stage without a size takes that of the back buffer.
  stageW_ = stage.stageWidth() > 0 ? stage.stageWidth() : backW_;
  stageH_ = stage.stageHeight() > 0 ? stage.stageHeight() : backH_;
  restoreState();
  bindTarget();
  uint32_t c = stage.color();
  clearTarget(((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f, 1.0f);
  State root;
  chainDepth_ = 0;
  // Objects marked as covered are left out only during this walk.
  skipCovered_ = true;
  drawNode(stage, root, false);
  skipCovered_ = false;
  // The last batch must be issued before errors are checked, or its errors would be missed.
  flush();
  if (errorCheck_) checkErrors("renderFrame");
}

// Draws o and its subtree. Each node works on its own copy of the parent's state, so siblings
// can't affect each other. With skipOwn the given state is final: o's own visibility, transform,
// scroll rectangle, colour, blend mode and filters are ignored, though its children still use
// theirs.
void Renderer::drawNode(const display::DisplayObject& o, const State& parent, bool skipOwn) {
  if (!skipOwn && (!o.visible() || (skipCovered_ && o.coveredInFrame()))) return;
  State s = parent;
  size_t depthBefore = chainDepth_;
  if (!skipOwn) {
    geom::Matrix local = o.matrix();
    if (const auto& sr = o.scrollRect()) {
      geom::Matrix objToDev = geom::Matrix::multiply(local, parent.m);
      // The clip is the scroll rectangle's size placed at the object's origin, before the scroll
      // shift. The clip is an upright device rectangle, so a turned object is clipped to its
      // bounding box.
      geom::Rectangle dev = objToDev.transformBounds({0, 0, sr->width, sr->height});
      DeviceClip c{true, dev.x, dev.y, dev.right(), dev.bottom()};
      if (parent.clip.on) {
        c.x0 = std::max(c.x0, parent.clip.x0), c.y0 = std::max(c.y0, parent.clip.y0);
        c.x1 = std::min(c.x1, parent.clip.x1), c.y1 = std::min(c.y1, parent.clip.y1);
      }
      // An empty clip hides the whole subtree. Returning here is fine for chainDepth_, as no
      // filter slot has been taken yet.
      if (c.x1 <= c.x0 || c.y1 <= c.y0) return;
      s.clip = c;
      // Moves the content so that the scroll rectangle's corner lands on the object's origin: with
      // x at 100, content at 130 appears at 30.
      local = geom::Matrix::multiply(geom::Matrix(1, 0, 0, 1, -sr->x, -sr->y), local);
    }
    s.m = geom::Matrix::multiply(local, parent.m);
    if (o.alpha() != 1 || !o.colorTransform().isIdentity()) {
      geom::ColorTransform level = o.colorTransform();
      level.alphaMultiplier *= o.alpha();
      // Alpha scales the finished alpha, offset included: at alpha 0.5 an offset of 100 adds only
      // 50.
      level.alphaOffset *= o.alpha();
      level.concat(parent.ct);
      s.ct = level;
    }
    int mode = BM::effective(o.blendMode());
    // Normal keeps the inherited mode, so a container's blend mode reaches its descendants until
    // one sets another.
    if (mode != BM::Normal) s.blend = mode;
    if (!o.filters().empty()) s.chain = pushFilters(o, parent.chain);
  }
  switch (o.kind()) {
    case DisplayKind::Container: {
      // A container's own graphics lie beneath its children, which are drawn in list order with
      // later ones on top.
      if (const display::Graphics* g = o.vectorGraphics()) drawGraphics(*g, s);
      auto& kids = static_cast<const display::DisplayObjectContainer&>(o).children();
      for (size_t i = 0; i < kids.size(); ++i) drawNode(*kids[i], s, false);
      break;
    }
    case DisplayKind::Shape: drawGraphics(static_cast<const display::Shape&>(o).graphics(), s); break;
    case DisplayKind::Bitmap: drawBitmap(static_cast<const display::Bitmap&>(o), s); break;
    case DisplayKind::Tilemap: drawTilemap(static_cast<const display::Tilemap&>(o), s); break;
    case DisplayKind::Custom:
      // Hooks don't run while drawing into an image. Otherwise hookState_ points at this node's
      // state for the length of the hook, where drawInFrame finds it; the outer pointer is put
      // back because hooks can nest through drawInFrame.
      if (!inImageDraw_) {
        const State* outer = hookState_;
        hookState_ = &s;
        drawCustom(const_cast<display::CustomDisplayObject&>(static_cast<const display::CustomDisplayObject&>(o)));
        hookState_ = outer;
      }
      break;
    case DisplayKind::Plain: break;
  }
  // Gives back the filter slot taken here, for the next sibling to reuse.
  chainDepth_ = depthBefore;
}

void Renderer::drawCustom(display::CustomDisplayObject& c) {
  // What was queued before the hook must reach the target first, or it would end up over the
  // hook's own drawing.
  flush();
  RenderContext ctx(*this);
  if (hookRunner_)
    hookRunner_(c, ctx);
  else
    c.render(ctx);
  // The hook may have issued GL calls of its own, so the tracked state can no longer be relied on.
  invalidateState();
}

// Draws a subtree from within a render hook, with the hook object's clip, colour, blend mode and
// filters. m maps the source into the hook object's space, and clip is given in that space, not in
// the source's. Outside a hook it does nothing.
void Renderer::drawInFrame(const display::DisplayObject& source, const geom::Matrix& m, const geom::Rectangle* clip) {
  if (!hookState_) return;
  const State& hook = *hookState_;
  State base = hook;
  base.m = geom::Matrix::multiply(m, hook.m);
  if (clip) {
    geom::Rectangle dev = hook.m.transformBounds(*clip);
    DeviceClip c{true, dev.x, dev.y, dev.right(), dev.bottom()};
    if (hook.clip.on) {
      c.x0 = std::max(c.x0, hook.clip.x0), c.y0 = std::max(c.y0, hook.clip.y0);
      c.x1 = std::min(c.x1, hook.clip.x1), c.y1 = std::min(c.y1, hook.clip.y1);
    }
    // Nothing to draw when the clip misses the target.
    c.x0 = std::max(c.x0, 0.0), c.y0 = std::max(c.y0, 0.0);
    c.x1 = std::min(c.x1, static_cast<double>(viewW_)), c.y1 = std::min(c.y1, static_cast<double>(viewH_));
    if (c.x1 <= c.x0 || c.y1 <= c.y0) return;
    base.clip = c;
  }
  // The hook may have changed GL state behind the tracking.
  invalidateState();
  // An explicit drawing shows the subtree as it is, covered or not.
  const bool savedSkip = skipCovered_;
  skipCovered_ = false;
  drawNode(source, base, true);
  // Flushed before returning, so that GL calls the hook makes next come after this drawing.
  flush();
  skipCovered_ = savedSkip;
}

void Renderer::drawGraphics(const display::Graphics& gr, const State& s) {
  if (gr.empty()) return;
  // The determinant is the matrix's area scale and its root an average length scale. Scaling by 8
  // across and 2 down gives 16, then 4, so one device pixel is 0.25 local units; a flattened
  // matrix passes 0.
  double det = std::abs(s.m.a * s.m.d - s.m.b * s.m.c);
  double scale = std::sqrt(det);
  double minLocal = scale > 0 ? 1.0 / scale : 0;
  const auto& pieces = gr.tessellate(minLocal);
  for (const auto& piece : pieces) {
    // Plain fills sample the white texture, so they take the same path as pictures and get their
    // colour from the vertices.
    Texture* tex = &white_;
    int filter = GL_NEAREST, wrap = GL_CLAMP_TO_EDGE;
    if (piece.texture) {
      BitmapData& img = *piece.texture;
      // Comes before the key is built, as the key takes the texture's name and opacity.
      ensureTexture(img);
      if (!img.texture_.alive()) continue;
      tex = &img.texture_;
      filter = (piece.smooth || forceSmooth_) ? GL_LINEAR : GL_NEAREST;
      wrap = piece.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    }
    int16_t mul[4], off[4];
    encodeColor(s.ct, piece.color, piece.alpha, mul, off);
    const ColorKind color = colorKind(mul, off);
    Key k{tex->id, tex, filter, wrap, s.blend, color, opaqueSource(*tex, s.blend, s.chain, mul, color), s.chain,
          toScissor(s.clip)};
    // Positions are transformed here and colours stored in each vertex, so neither has to be part
    // of the batch key.
    auto vx = [&](const display::Graphics::Vertex& v) {
      Vertex o;
      o.x = static_cast<float>(s.m.a * v.x + s.m.c * v.y + s.m.tx);
      o.y = static_cast<float>(s.m.b * v.x + s.m.d * v.y + s.m.ty);
      o.u = v.u;
      o.v = v.v;
      std::memcpy(o.mul, mul, sizeof mul);
      std::memcpy(o.off, off, sizeof off);
      return o;
    };
    auto pushTriangles = [&](const display::Graphics::Vertex* t, size_t count) {
      // Vertices come in threes; one or two left over are ignored.
      for (size_t i = 0; i + 2 < count; i += 3) {
        Vertex a = vx(t[i]), b = vx(t[i + 1]), c = vx(t[i + 2]);
        // Repeating the last corner makes the quad's second triangle empty, so just a, b, c is
        // drawn.
        pushQuad(a, b, c, c);
      }
    };
    // A complex fill takes two passes, its triangles in mode 1 and then its cover in mode 2. The
    // mode is not part of the key, so a flush is needed before each change; without the first,
    // quads already queued would be drawn in stencil mode.
    if (piece.stencil && targetStencil_) {
      flush();
      // Only the first such fill of an image drawing clears the stencil; later ones find the flag
      // down.
      if (imageStencilPending_) {
        // Unscissored, as the image's whole stencil is meant; the fill's
        // flushes set their own scissor.
        applyScissor({});
        gl().clearStencil(0);
        gl().clear(GL_STENCIL_BUFFER_BIT);
        imageStencilPending_ = false;
      }
      stencilMode_ = 1;
      beginBatch(k);
      pushTriangles(piece.triangles.data(), piece.triangles.size());
      flush();
      stencilMode_ = 2;
      beginBatch(k);
      pushTriangles(piece.cover.data(), piece.cover.size());
      flush();
      stencilMode_ = 0;
      continue;
    }
    if (piece.stencil && !warnedStencil_) {
      log(LogWarning, "no stencil buffer: complex fills are drawn without the even-odd rule");
      warnedStencil_ = true;
    }
    beginBatch(k);
    pushTriangles(piece.triangles.data(), piece.triangles.size());
    // The next piece may overlap this one and has to read a destination that already contains it.
    if (readsDestination(s.blend)) flush();
  }
}

void Renderer::drawImageQuad(BitmapData& img, const State& s, bool smooth, bool snapAuto) {
  ensureTexture(img);
  if (!img.texture_.alive()) return;
  geom::Matrix m = s.m;
  if (snapAuto) {
    // Only a matrix that purely moves, within a small tolerance, is snapped: with no scaling or
    // turning, a tx of 10.4 becomes 10.
    bool pure = std::abs(m.a - 1) < 1e-6 && std::abs(m.d - 1) < 1e-6 && std::abs(m.b) < 1e-6 && std::abs(m.c) < 1e-6;
    if (pure) m.tx = std::round(m.tx), m.ty = std::round(m.ty);
  }
  int16_t mul[4], off[4];
  // White at alpha 1 leaves the state's colour transform as it is.
  encodeColor(s.ct, 0xFFFFFF, 1.0, mul, off);
  const ColorKind color = colorKind(mul, off);
  Key k{img.texture_.id, &img.texture_, (smooth || forceSmooth_) ? GL_LINEAR : GL_NEAREST, GL_CLAMP_TO_EDGE,
        s.blend, color, opaqueSource(img.texture_, s.blend, s.chain, mul, color), s.chain, toScissor(s.clip)};
  beginBatch(k);
  double w = img.width_, h = img.height_;
  auto v = [&](double x, double y, float u, float vv) {
    Vertex o;
    o.x = static_cast<float>(m.a * x + m.c * y + m.tx);
    o.y = static_cast<float>(m.b * x + m.d * y + m.ty);
    o.u = u;
    o.v = vv;
    std::memcpy(o.mul, mul, sizeof mul);
    std::memcpy(o.off, off, sizeof off);
    return o;
  };
  pushQuad(v(0, 0, 0, 0), v(w, 0, 1, 0), v(w, h, 1, 1), v(0, h, 0, 1));
  // Naive mode sends each image on its own; a mode that reads the destination must be drawn before
  // anything that follows.
  if (readsDestination(s.blend) || naive_) flush();
}

void Renderer::drawBitmap(const display::Bitmap& b, const State& s) {
  const auto& img = b.bitmapData();
  if (!img || img->disposed()) return;
  State st = s;
  bool autoSnap = false;
  // Always rounds the position even when scaled or turned, while Auto leaves the decision to
  // drawImageQuad. Any other setting keeps the fraction.
  if (b.pixelSnapping() == display::PixelSnapping::Always) {
    st.m.tx = std::round(st.m.tx);
    st.m.ty = std::round(st.m.ty);
  } else if (b.pixelSnapping() == display::PixelSnapping::Auto) {
    autoSnap = true;
  }
  drawImageQuad(*img, st, b.smoothing(), autoSnap);
}

// Draws the visible tiles under one key, cut to the map's width and height. A first pass over the
// tiles settles scissor and blending, since both go into the key before any quad is pushed.
void Renderer::drawTilemap(const display::Tilemap& t, const State& s) {
  const auto& ts = t.tileset();
  if (!ts || !ts->bitmapData() || t.numTiles() == 0) return;
  BitmapData& img = *ts->bitmapData();
  ensureTexture(img);
  if (!img.texture_.alive()) return;
  const double cw = t.width(), ch = t.height();
  if (cw <= 0 || ch <= 0) return;
  const auto& tiles = t.tiles();
  constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

  // Turned tiles crossing the clip edge are cut by a scissor on the whole map.
  State st = s;
  bool needScissor = false;
  // Tiles with alpha below 1 keep the whole map blended.
  bool anyTileAlpha = false;
  for (const auto& tile : tiles) {
    if (tile.alpha < 1) anyTileAlpha = true;
    // Comes after the alpha test above, so translucent tiles are still noticed once the scissor is
    // decided. Unturned tiles are cut by arithmetic below and need no scissor.
    if (needScissor || tile.rotation == 0 || !tile.visible || !ts->hasRect(tile.id)) continue;
    geom::Rectangle r = ts->getRect(tile.id);
    geom::Matrix tm(1, 0, 0, 1, -tile.originX, -tile.originY);
    tm.scale(tile.scaleX, tile.scaleY);
    tm.rotate(tile.rotation * kDegToRad);
    tm.translate(tile.x, tile.y);
    geom::Rectangle b = tm.transformBounds({0, 0, r.width, r.height});
    // A 16x16 tile turned by 45 degrees about its corner at the map's origin reaches about 11.3
    // past an edge.
    if (b.x < 0 || b.y < 0 || b.right() > cw || b.bottom() > ch) needScissor = true;
  }
  if (needScissor) {
    geom::Rectangle dev = s.m.transformBounds({0, 0, cw, ch});
    DeviceClip c{true, dev.x, dev.y, dev.right(), dev.bottom()};
    if (s.clip.on) {
      c.x0 = std::max(c.x0, s.clip.x0), c.y0 = std::max(c.y0, s.clip.y0);
      c.x1 = std::min(c.x1, s.clip.x1), c.y1 = std::min(c.y1, s.clip.y1);
    }
    st.clip = c;
  }
  int16_t mul[4], off[4];
  encodeColor(st.ct, 0xFFFFFF, 1.0, mul, off);
  const bool useAlpha = t.tileAlphaEnabled();
  const bool tileAlpha = useAlpha && anyTileAlpha;
  ColorKind color = colorKind(mul, off);
  // The identity program would ignore the alpha that tiles carry in their vertices.
  if (tileAlpha && color == ColorKind::Identity) color = ColorKind::Multiply;
  Key k{img.texture_.id, &img.texture_, (t.smoothing() || forceSmooth_) ? GL_LINEAR : GL_NEAREST, GL_CLAMP_TO_EDGE,
        st.blend, color, opaqueSource(img.texture_, st.blend, st.chain, mul, color) && !tileAlpha, st.chain,
        toScissor(st.clip)};
  beginBatch(k);
  const double iw = img.width_, ih = img.height_;
  const geom::Matrix& m = st.m;
  const double baseAlpha = mul[3];
  auto vert = [&](double x, double y, double u, double v, int16_t a) {
    Vertex o;
    o.x = static_cast<float>(m.a * x + m.c * y + m.tx);
    o.y = static_cast<float>(m.b * x + m.d * y + m.ty);
    o.u = static_cast<float>(u / iw);
    o.v = static_cast<float>(v / ih);
    o.mul[0] = mul[0], o.mul[1] = mul[1], o.mul[2] = mul[2], o.mul[3] = a;
    std::memcpy(o.off, off, sizeof off);
    return o;
  };
  for (const auto& tile : tiles) {
    if (!tile.visible || !ts->hasRect(tile.id)) continue;
    double ta = useAlpha ? tile.alpha : 1.0;
    // Written this way round so that an alpha that is not a number is skipped too, along with zero
    // and negative ones.
    if (!(ta > 0)) continue;
    // Tile alpha is capped at 1 and scales the map's own: 2048 for a half-transparent map and a
    // tile at 0.5 give 1024.
    int16_t a = useAlpha ? clamp16(baseAlpha * std::min(ta, 1.0)) : mul[3];
    geom::Rectangle r = ts->getRect(tile.id);
    if (tile.rotation == 0) {
      // The origin is scaled with the tile: x 100, origin 8, width 16 and scale 2 span 84 to 116.
      double x0 = tile.x - tile.originX * tile.scaleX, x1 = tile.x + (r.width - tile.originX) * tile.scaleX;
      double y0 = tile.y - tile.originY * tile.scaleY, y1 = tile.y + (r.height - tile.originY) * tile.scaleY;
      double u0 = r.x, u1 = r.x + r.width, v0 = r.y, v1 = r.y + r.height;
      // A negative scale gives reversed edges. Swapping the texture coordinates along with them
      // keeps the mirroring while the cuts below can count on x0 < x1.
      if (x0 > x1) std::swap(x0, x1), std::swap(u0, u1);
      if (y0 > y1) std::swap(y0, y1), std::swap(v0, v1);
      // Cut to the clip rectangle, moving the texture coordinates along.
      if (x1 <= 0 || y1 <= 0 || x0 >= cw || y0 >= ch || x1 <= x0 || y1 <= y0) continue;
      // The texture coordinate moves by the share cut off, and before x0 changes, as it needs the
      // old width: from -4 to 12 over 16 texels, a quarter is cut and u0 goes up by 4.
      if (x0 < 0) u0 += (u1 - u0) * (0 - x0) / (x1 - x0), x0 = 0;
      if (x1 > cw) u1 -= (u1 - u0) * (x1 - cw) / (x1 - x0), x1 = cw;
      if (y0 < 0) v0 += (v1 - v0) * (0 - y0) / (y1 - y0), y0 = 0;
      if (y1 > ch) v1 -= (v1 - v0) * (y1 - ch) / (y1 - y0), y1 = ch;
      pushQuad(vert(x0, y0, u0, v0, a), vert(x1, y0, u1, v0, a), vert(x1, y1, u1, v1, a), vert(x0, y1, u0, v1, a));
    } else {
      // A turned tile is pushed whole, and the scissor chosen above cuts it. The origin is moved
      // to zero first, so scaling and turning happen about it.
      geom::Matrix tm(1, 0, 0, 1, -tile.originX, -tile.originY);
      tm.scale(tile.scaleX, tile.scaleY);
      tm.rotate(tile.rotation * kDegToRad);
      tm.translate(tile.x, tile.y);
      auto p = [&](double x, double y, double u, double v) {
        geom::Point q = tm.transformPoint({x, y});
        return vert(q.x, q.y, u, v, a);
      };
      pushQuad(p(0, 0, r.x, r.y), p(r.width, 0, r.x + r.width, r.y), p(r.width, r.height, r.x + r.width, r.y + r.height),
               p(0, r.height, r.x, r.y + r.height));
    }
  }
  if (readsDestination(st.blend) || naive_) flush();
}

void Renderer::drawToImage(BitmapData& target, const display::DisplayObject* sourceObject,
                           const BitmapData* sourceImage, const geom::Matrix* matrix,
                           const geom::ColorTransform* colorTransform, int blendMode, const geom::Rectangle* clip,
                           bool smoothing) {
  drawIntoImage(target, sourceObject, sourceImage, matrix, colorTransform, blendMode, clip, smoothing, nullptr);
}

// Draws a source into the target's corner, one texel per grid cell. The step is at least 1 and the
// grid is cut to the image: 200 columns on an image 128 wide become 128. An empty grid draws
// nothing.
void Renderer::drawSampled(BitmapData& target, const display::DisplayObject& source, const SampleGrid& grid) {
  SampleGrid g = grid;
  g.step = std::max(g.step, 1);
  g.cols = std::min(g.cols, target.width_);
  g.rows = std::min(g.rows, target.height_);
  if (g.cols <= 0 || g.rows <= 0) return;
  drawIntoImage(target, &source, nullptr, nullptr, nullptr, BM::Normal, nullptr, false, &g);
}

// Points the renderer at an image, draws one source over what it already holds, and puts the
// former target back. This can happen in the middle of a frame, so everything changed here that
// the walk depends on is saved first.
void Renderer::drawIntoImage(BitmapData& target, const display::DisplayObject* sourceObject,
                             const BitmapData* sourceImage, const geom::Matrix* matrix,
                             const geom::ColorTransform* colorTransform, int blendMode, const geom::Rectangle* clip,
                             bool smoothing, const SampleGrid* grid) {
  if (target.disposed_ || target.width_ == 0 || target.height_ == 0) return;
  if (target.width_ > maxTextureSize_ || target.height_ > maxTextureSize_) return;
  // Queued quads belong to the old target and must go out before it is replaced.
  flush();
  restoreState();
  // Save the frame target.
  const unsigned savedFbo = targetFbo_;
  const int savedTW = targetW_, savedTH = targetH_, savedVW = viewW_, savedVH = viewH_;
  const bool savedOrient = imageOrientation_, savedOpaque = targetOpaque_, savedStencil = targetStencil_;
  const bool savedSmooth = forceSmooth_, savedInImage = inImageDraw_, savedSkip = skipCovered_;
  const SampleGrid* savedGrid = grid_;
  const size_t savedDepth = chainDepth_;

  // Brings in pixels not yet uploaded, as the drawing goes on top of them.
  ensureTexture(target);
  if (!target.texture_.alive()) return;
  prepareImageFramebuffer(target.texture_);
  targetFbo_ = imageFbo_;
  targetW_ = viewW_ = target.width_;
  targetH_ = viewH_ = target.height_;
  // A sampled drawing covers only the grid's corner: the viewport and the
  // target's extent shrink to it (row 0 is the image's first row).
  if (grid) targetW_ = grid->cols, targetH_ = grid->rows;
  grid_ = grid;
  imageOrientation_ = true;
  targetOpaque_ = !target.transparent_;
  targetStencil_ = true;
  // Smoothing applies to each picture in the subtree, whatever its own setting.
  forceSmooth_ = smoothing;
  inImageDraw_ = true;
  skipCovered_ = false;
  setViewport(targetW_, targetH_);
  setProjection();
  GL& g = gl();
  // The pooled stencil is cleared before the drawing's first even-odd fill,
  // not here: most drawings have none, and on a software rasteriser a
  // stencil-only clear reads and writes the whole depth-stencil buffer.
  imageStencilPending_ = true;
  // Alpha writes are off for an opaque image, so blending can't lower its alpha below 1.
  g.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, targetOpaque_ ? GL_FALSE : GL_TRUE);

  State base;
  if (matrix) base.m = *matrix;
  if (colorTransform) base.ct = *colorTransform;
  base.blend = BM::effective(blendMode);
  // The clip is in the image's pixels and is not moved by the matrix.
  if (clip) base.clip = {true, clip->x, clip->y, clip->right(), clip->bottom()};
  // An object takes precedence over an image. It is drawn with skipOwn, so the matrix given here
  // replaces its own transform instead of adding to it.
  if (sourceObject)
    drawNode(*sourceObject, base, true);
  else if (sourceImage)
    drawImageQuad(const_cast<BitmapData&>(*sourceImage), base, smoothing, false);
  // Must come before the restore below, or the last batch would land in the former target.
  flush();

  imageStencilPending_ = false;
  target.cpuNewer_ = false;
  // The texture is now ahead of a readable image's pixels.
  target.gpuNewer_ = target.readable_;
  ++target.version_;
  // The drawing may have left texels with alpha below 1 (an opaque image's
  // target keeps alpha 1 through its colour mask).
  if (target.transparent_) target.texture_.opaque = false;

  targetFbo_ = savedFbo;
  targetW_ = savedTW, targetH_ = savedTH, viewW_ = savedVW, viewH_ = savedVH;
  imageOrientation_ = savedOrient, targetOpaque_ = savedOpaque, targetStencil_ = savedStencil;
  forceSmooth_ = savedSmooth, inImageDraw_ = savedInImage, skipCovered_ = savedSkip;
  grid_ = savedGrid;
  chainDepth_ = savedDepth;
  // Uses the restored targetOpaque_, so the mask fits the former target again.
  g.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, targetOpaque_ ? GL_FALSE : GL_TRUE);
  setProjection();
}

}  // namespace platform::render
