// Batches: the key that keeps quads in one draw call, the quads, and the
// flush that binds a batch's program, texture, blending and scissor and draws.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/display/BlendMode.h"
#include "platform/render/GL.h"
#include "platform/render/Renderer.h"
#include "platform/render/RendererDetail.h"
#include "platform/sys/Log.h"

namespace platform::render {

namespace BM = display::BlendMode;
using renderer_detail::outputOf;
using renderer_detail::readsDestination;

namespace {
// Blend state of opaque sources in normal mode: with premultiplied alpha 1
// blending gives the source exactly, so the driver may skip reading the
// destination.
constexpr int kNoBlending = -2;
}  // namespace

// Decides whether the next quad may join the open batch. Chains are compared by content, not
// address, because the batch holds its own copy. The comparison takes in the matrix slots beyond
// count too, so leftovers there can at worst split a batch, never merge two that differ.
bool Renderer::Key::operator==(const Key& k) const {
  if (tex != k.tex || filter != k.filter || wrap != k.wrap || blend != k.blend || color != k.color ||
      opaque != k.opaque || !(scissor == k.scissor))
    return false;
  if (!chain || !k.chain) return chain == k.chain;
  return chain->count == k.chain->count && std::memcmp(chain, k.chain, sizeof(FilterChain)) == 0;
}

// Has to run before pushQuad for each change of key. An equal key leaves the batch open; otherwise
// the pending quads are drawn first, while key_ and batchChain_ still describe them.
void Renderer::beginBatch(const Key& k) {
  if (batchOpen_ && key_ == k && !naive_) return;
  flush();
  key_ = k;
  if (k.chain) {
    // The chain is copied so that the batch does not depend on the traversal's chain storage,
    // which may hold other filters by the time the flush comes.
    batchChain_ = *k.chain;
    key_.chain = &batchChain_;
  }
  batchOpen_ = true;
  // Inverted bounds, so the first vertex pushed replaces both ends.
  bx0_ = by0_ = 1e30;
  bx1_ = by1_ = -1e30;
}

// Corners go round the quad: the index buffer draws a, b, c and a, c, d. Capacity is 16384 quads,
// or 65536 vertices, as far as 16-bit indices reach.
void Renderer::pushQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
  if (vertCount_ + 4 > vertCapacity_) {
    // flush closes the batch, so the same key and chain are put back and the batch reopened; the
    // caller does not notice the split.
    Key k = key_;
    FilterChain ch = batchChain_;
    flush();
    if (k.chain) {
      batchChain_ = ch;
      k.chain = &batchChain_;
    }
    key_ = k;
    batchOpen_ = true;
  }
  Vertex* out = &verts_[vertCount_];
  out[0] = a, out[1] = b, out[2] = c, out[3] = d;
  vertCount_ += 4;
  if (readsDestination(key_.blend)) {
    for (const Vertex* v : {&a, &b, &c, &d}) {
      bx0_ = std::min(bx0_, double(v->x)), by0_ = std::min(by0_, double(v->y));
      bx1_ = std::max(bx1_, double(v->x)), by1_ = std::max(by1_, double(v->y));
    }
  }
  if (naive_) {
    // Reference mode: every quad is its own draw call.
    flush();
    // flush closed the batch; without reopening it, further quads pushed under the same key would
    // not be drawn.
    batchOpen_ = true;
  }
}

void Renderer::applyBlend(int mode) {
  if (boundBlend_ == mode) return;
  GL& g = gl();
  boundBlend_ = mode;
  // Modes that read the destination composite in the shader, so its output must replace the pixel
  // unblended.
  if (mode == kNoBlending || readsDestination(mode)) {
    g.disable(GL_BLEND);
    return;
  }
  g.enable(GL_BLEND);
  switch (mode) {
    case BM::Add:
      g.blendEquation(GL_FUNC_ADD);
      g.blendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BM::Alpha:
      g.blendEquation(GL_FUNC_ADD);
      // The source's colour is ignored: the destination is scaled by source alpha here, and by its
      // complement in Erase.
      g.blendFunc(GL_ZERO, GL_SRC_ALPHA);
      break;
    case BM::Erase:
      g.blendEquation(GL_FUNC_ADD);
      g.blendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BM::Multiply:
      g.blendEquation(GL_FUNC_ADD);
      g.blendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BM::Screen:
      g.blendEquation(GL_FUNC_ADD);
      g.blendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
      break;
    case BM::Subtract:
      g.blendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD);
      // Destination minus source for colour; the alpha factors zero and one keep the destination's
      // alpha.
      g.blendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
      break;
    case BM::Invert:
      g.blendEquation(GL_FUNC_ADD);
      // The shader emits source alpha in every channel, giving Sa * (1 - D) + D * (1 - Sa): alpha
      // 1 inverts the destination, alpha 0 leaves it.
      g.blendFuncSeparate(GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
      break;
    case BM::Darken:
      // GL_MIN ignores the blend factors. The shader adds 1 - Sa to the colour, so a transparent
      // source emits 1 and the minimum keeps the destination.
      g.blendEquationSeparate(GL_MIN, GL_FUNC_ADD);
      g.blendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BM::Lighten:
      g.blendEquationSeparate(GL_MAX, GL_FUNC_ADD);
      g.blendFuncSeparate(GL_ONE, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    default:
      g.blendEquation(GL_FUNC_ADD);
      g.blendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
  }
}

void Renderer::applyScissor(const Scissor& s) {
  // After invalidateState the remembered scissor may no longer match GL, so it is set even when
  // equal.
  if (scissorKnown_ && boundScissor_ == s) return;
  GL& g = gl();
  if (s.on) {
    g.enable(GL_SCISSOR_TEST);
    g.scissor(s.x, s.y, s.w, s.h);
  } else {
    g.disable(GL_SCISSOR_TEST);
  }
  boundScissor_ = s;
  scissorKnown_ = true;
}

Renderer::Scissor Renderer::toScissor(const DeviceClip& c) const {
  Scissor s;
  if (!c.on) return s;
  if (grid_) {
    // The target pixels whose sample pixels the full-size scissor keeps.
    auto first = [&](double device, int origin, int size) {
      // First target pixel whose sample lies at or past the edge. With origin 0 and step 4, edges
      // 10 and 20 give 3 and 5, keeping pixels 3 and 4, which sample device pixels 12 and 16.
      const double i = std::ceil((static_cast<double>(std::lround(device)) - origin) / grid_->step);
      return static_cast<int>(std::clamp(i, 0.0, static_cast<double>(size)));
    };
    const int x0 = first(c.x0, grid_->x0, targetW_), x1 = first(c.x1, grid_->x0, targetW_);
    const int y0 = first(c.y0, grid_->y0, targetH_), y1 = first(c.y1, grid_->y0, targetH_);
    s.on = true;
    s.x = x0, s.y = y0;
    s.w = std::max(0, x1 - x0), s.h = std::max(0, y1 - y0);
    return s;
  }
  double sx = double(targetW_) / std::max(viewW_, 1), sy = double(targetH_) / std::max(viewH_, 1);
  // Edges are rounded one by one and the size taken from the results, so clips sharing an edge
  // neither overlap nor leave a gap. An empty clip stays on with zero size and hides everything.
  int x0 = std::clamp(static_cast<int>(std::lround(c.x0 * sx)), 0, targetW_);
  int x1 = std::clamp(static_cast<int>(std::lround(c.x1 * sx)), 0, targetW_);
  int y0 = std::clamp(static_cast<int>(std::lround(c.y0 * sy)), 0, targetH_);
  int y1 = std::clamp(static_cast<int>(std::lround(c.y1 * sy)), 0, targetH_);
  s.on = true;
  s.x = x0;
  s.w = std::max(0, x1 - x0);
  s.h = std::max(0, y1 - y0);
  // GL counts rows from the bottom: in a target 600 high, a clip from 20 to 100 starts at y = 500.
  // Images keep row 0 at y = 0.
  s.y = imageOrientation_ ? y0 : targetH_ - y1;
  return s;
}

void Renderer::flush() {
  if (!batchOpen_) return;
  // Closed even when empty, so the next beginBatch always sets up its key afresh.
  batchOpen_ = false;
  if (vertCount_ == 0) return;
  if (naive_) invalidateState();
  restoreState();
  GL& g = gl();
  bindFramebuffer(targetFbo_);
  setViewport(targetW_, targetH_);

  // A filtered batch with output 3 uses program 7. The two cheap programs replace only index 0, so
  // filters or special outputs take the full colour path.
  int index = (key_.chain ? 4 : 0) + outputOf(key_.blend);
  if (index == 0 && key_.color == ColorKind::Multiply) index = kMultiplyProgram;
  if (index == 0 && key_.color == ColorKind::Identity) index = kIdentityProgram;
  // Must precede the boundProgram_ test, since building a program resets that to 0.
  Program& p = program(index);
  if (boundProgram_ != p.id) {
    g.useProgram(p.id);
    boundProgram_ = p.id;
  }
  // Uniforms belong to a program, so each one remembers the projection it last received; a new one
  // starts at serial 0 and always uploads.
  if (p.projSerial != projSerial_) {
    g.uniform4f(p.uProj, proj_[0], proj_[1], proj_[2], proj_[3]);
    p.projSerial = projSerial_;
  }
  if (key_.chain) {
    g.uniform1i(p.uCmCount, key_.chain->count);
    g.uniformMatrix4fv(p.uCm, 4, GL_FALSE, key_.chain->m[0].data());
    g.uniform4fv(p.uCo, 4, key_.chain->o[0].data());
  }
  Texture* t = key_.texture;
  if (boundTex_ != t->id) {
    g.bindTexture(GL_TEXTURE_2D, t->id);
    boundTex_ = t->id;
  }
  // Filter and wrap are stored in the texture object itself, so they are tracked per texture and
  // set only after it is bound.
  if (t->filter != key_.filter) {
    g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, key_.filter);
    g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, key_.filter);
    t->filter = key_.filter;
  }
  if (t->wrap != key_.wrap) {
    g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, key_.wrap);
    g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, key_.wrap);
    t->wrap = key_.wrap;
  }
  applyBlend(key_.opaque ? kNoBlending : key_.blend);
  applyScissor(key_.scissor);

  // The stencil-writing pass outputs no colour and needs no copy.
  if (readsDestination(key_.blend) && stencilMode_ != 1) {
    // Copy the destination under the batch into the scratch texture.
    if (!scratch_.alive() || scratch_.width < targetW_ || scratch_.height < targetH_) {
      // Neither dimension shrinks, so alternating wide and tall targets do not reallocate each
      // time. The batch's texture is then bound to unit 0 again.
      createTexture(scratch_, std::max(targetW_, scratch_.width), std::max(targetH_, scratch_.height), nullptr);
      g.bindTexture(GL_TEXTURE_2D, t->id);
      boundTex_ = t->id;
    }
    // Rounded outwards plus a pixel of margin: bounds 10.2 to 20.7 copy 9 to 22.
    DeviceClip dc{true, std::floor(bx0_) - 1, std::floor(by0_) - 1, std::ceil(bx1_) + 1, std::ceil(by1_) + 1};
    Scissor r = toScissor(dc);
    g.activeTexture(GL_TEXTURE1);
    g.bindTexture(GL_TEXTURE_2D, scratch_.id);
    // Copied to the same coordinates it came from, because the shader looks it up by gl_FragCoord
    // divided by the scratch size, not the target size.
    if (r.w > 0 && r.h > 0) g.copyTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.x, r.y, r.w, r.h);
    g.activeTexture(GL_TEXTURE0);
    g.uniform2f(p.uDstSize, float(scratch_.width), float(scratch_.height));
    g.uniform1i(p.uMode, key_.blend);
    ++stats_.destinationCopies;
  }

  if (stencilMode_ == 1) {
    g.enable(GL_STENCIL_TEST);
    g.colorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    g.stencilFunc(GL_ALWAYS, 0, 0xFF);
    // Each covering triangle flips the stencil bits, so two layers return to 0 (outside) and three
    // leave them set (inside).
    g.stencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
  } else if (stencilMode_ == 2) {
    g.enable(GL_STENCIL_TEST);
    g.stencilFunc(GL_NOTEQUAL, 0, 0xFF);
    // Draws where the stencil is set and zeroes it on the way, leaving the covered area ready for
    // the next fill.
    g.stencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
  }

  // Written in place into storage that only grows: new storage per flush
  // (orphaning, or data of a new size) makes a software driver allocate and
  // free up to a megabyte per large batch. Drivers that draw later keep their
  // own copy of a range still in use.
  size_t bytes = vertCount_ * sizeof(Vertex);
  if (bytes > vboBytes_) growVertexBuffer(bytes);
  g.bufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), verts_.get());
  g.drawElements(GL_TRIANGLES, static_cast<GLsizei>(vertCount_ / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
  ++stats_.drawCalls;
  ++stats_.batches;
  stats_.vertices += vertCount_;
  vertCount_ = 0;

  if (stencilMode_ != 0) {
    g.disable(GL_STENCIL_TEST);
    // Undoes the stencil pass's colour mask; an opaque target keeps its alpha unwritten.
    g.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, targetOpaque_ ? GL_FALSE : GL_TRUE);
  }
  if (errorCheck_) checkErrors("flush");
}

void Renderer::checkErrors(const char* where) {
  GL& g = gl();
  // GL can hold several error flags and each call returns and clears one, hence the loop.
  for (GLenum e = g.getError(); e != GL_NO_ERROR; e = g.getError()) {
    ++glErrors_;
    log(LogError, std::string("GL error 0x") + std::to_string(e) + " after " + where);
  }
}

}  // namespace platform::render
