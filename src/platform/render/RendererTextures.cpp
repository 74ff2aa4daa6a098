// Images' textures: uploads, clears and read-backs between an image's pixels
// and its texture, and pixel reads of the back buffer and render textures.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/geom/Rectangle.h"
#include "platform/render/GL.h"
#include "platform/render/Renderer.h"
#include "platform/sys/Log.h"

namespace platform::render {

using display::BitmapData;

namespace {
// Premultiplied BGRA bytes (as uint32 in memory order) from ARGB.
inline uint32_t premultiply(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  // Adding 127 before dividing rounds to nearest: red 200 at alpha 128 gives (25600 + 127) / 255 =
  // 100.
  uint32_t r = (((p >> 16) & 255) * a + 127) / 255;
  uint32_t g = (((p >> 8) & 255) * a + 127) / 255;
  uint32_t b = ((p & 255) * a + 127) / 255;
  return a << 24 | r << 16 | g << 8 | b;
}
inline uint32_t unpremultiply(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 255) return p;
  // Alpha 0 holds no colour to recover, and the division below needs a divisor above zero.
  if (a == 0) return 0;
  // A blended texel can hold more colour than alpha; without the cap at 255 the result would spill
  // into the neighbouring channel. The way back can lose a little: the 100 that premultiply made
  // of 200 at alpha 128 returns as (25500 + 64) / 128 = 199.
  auto ch = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return a << 24 | ch((p >> 16) & 255) << 16 | ch((p >> 8) & 255) << 8 | ch(p & 255);
}
}  // namespace

// Gives t storage of w by h, keeping its GL name when it has a live one. Null pixels leave the
// contents undefined, so clearImageTexture clears right after. The texture stays bound, and
// boundTex_ is set to match so that the tracking of bindings stays true.
void Renderer::createTexture(Texture& t, int w, int h, const void* pixels) {
  GL& g = gl();
  if (!t.alive()) {
    g.genTextures(1, &t.id);
    t.generation = Renderer::generation();
  }
  g.bindTexture(GL_TEXTURE_2D, t.id);
  boundTex_ = t.id;
  // GL's default minifying filter expects mipmaps, which are never supplied here; without this the
  // texture would be incomplete.
  g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  t.filter = GL_NEAREST;
  t.wrap = GL_CLAMP_TO_EDGE;
  g.pixelStorei(GL_UNPACK_ALIGNMENT, 4);
  g.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
  t.width = w;
  t.height = h;
  // Not known to be opaque until upload has looked at the pixels.
  t.opaque = false;
}

// Converts the pixels into staging_, which grows but never shrinks here, then sends them to the
// texture.
void Renderer::upload(BitmapData& img) {
  size_t n = static_cast<size_t>(img.width_) * img.height_;
  if (staging_.size() < n) staging_.resize(n);
  const uint32_t* src = img.pixels_.data();
  // Keeps only the alpha bits that all pixels share: alphas FF and FE leave FE000000, so one
  // translucent pixel rules out opacity. An image that isn't transparent never changes it and so
  // counts as opaque.
  uint32_t alphaAnd = 0xFF000000u;
  if (img.transparent_) {
    for (size_t i = 0; i < n; ++i) {
      staging_[i] = premultiply(src[i]);
      alphaAnd &= src[i];
    }
  } else {
    for (size_t i = 0; i < n; ++i) staging_[i] = src[i] | 0xFF000000u;
  }
  Texture& t = img.texture_;
  // Same size: the storage is kept and only its contents are replaced. Any other size needs new
  // storage.
  if (t.alive() && t.width == img.width_ && t.height == img.height_) {
    GL& g = gl();
    g.bindTexture(GL_TEXTURE_2D, t.id);
    boundTex_ = t.id;
    g.pixelStorei(GL_UNPACK_ALIGNMENT, 4);
    g.texSubImage2D(GL_TEXTURE_2D, 0, 0, 0, img.width_, img.height_, GL_BGRA, GL_UNSIGNED_BYTE, staging_.data());
  } else {
    createTexture(t, img.width_, img.height_, staging_.data());
  }
  // Must follow createTexture, which resets the flag.
  t.opaque = alphaAnd == 0xFF000000u;
  img.cpuNewer_ = false;
  ++stats_.textureUploads;
  ++uploadsTotal_;
  stats_.uploadBytes += n * 4;
}

// Brings the texture up to date before it is drawn or drawn into. Disposed, empty and oversized
// images return without one being made, so callers test alive() afterwards.
void Renderer::ensureTexture(BitmapData& img) {
  if (img.disposed_ || img.width_ == 0 || img.height_ == 0) return;
  if (img.width_ > maxTextureSize_ || img.height_ > maxTextureSize_) {
    if (!warnedSize_) log(LogWarning, "image larger than the GL texture size limit is not drawn");
    warnedSize_ = true;
    return;
  }
  if (!img.texture_.alive()) {
    if (img.readable_) {
      upload(img);
    } else {
      // There are no readable pixels to upload, so the new texture starts out transparent.
      clearImageTexture(img);
    }
  } else if (img.cpuNewer_ && img.readable_) {
    upload(img);
  }
}

void Renderer::uploadNow(BitmapData& img) { ensureTexture(img); }

void Renderer::prepareImageFramebuffer(Texture& t) {
  GL& g = gl();
  bindFramebuffer(imageFbo_);
  g.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.id, 0);
  // One depth-stencil buffer serves all images and only grows, each side by itself: a 512x64 image
  // followed by a 64x512 one leaves it at 512x512.
  if (depthStencilW_ < t.width || depthStencilH_ < t.height) {
    if (depthStencil_) g.deleteRenderbuffers(1, &depthStencil_);
    g.genRenderbuffers(1, &depthStencil_);
    depthStencilW_ = std::max(depthStencilW_, t.width);
    depthStencilH_ = std::max(depthStencilH_, t.height);
    g.bindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
    g.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, depthStencilW_, depthStencilH_);
  }
  g.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
  g.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
}

void Renderer::clearImageTexture(BitmapData& img) {
  if (img.disposed_ || img.width_ == 0 || img.height_ == 0) return;
  // Quads still waiting belong to the current target and must be drawn before the framebuffer
  // changes.
  flush();
  restoreState();
  createTexture(img.texture_, img.width_, img.height_, nullptr);
  prepareImageFramebuffer(img.texture_);
  GL& g = gl();
  // Scissor and colour mask both limit a GL clear, so both are lifted first; the mask goes back
  // afterwards if the current target is opaque.
  applyScissor({});
  g.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  g.clearColor(0, 0, 0, 0);
  g.clear(GL_COLOR_BUFFER_BIT);
  if (targetOpaque_) g.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  img.cpuNewer_ = false;
  // Only a readable image has pixels that can fall behind its texture.
  img.gpuNewer_ = img.readable_;
  ++img.version_;
}

void Renderer::readBackImage(BitmapData& img) {
  if (!img.texture_.alive() || img.disposed_) return;
  flush();
  restoreState();
  prepareImageFramebuffer(img.texture_);
  size_t n = static_cast<size_t>(img.width_) * img.height_;
  if (staging_.size() < n) staging_.resize(n);
  GL& g = gl();
  g.pixelStorei(GL_PACK_ALIGNMENT, 4);
  // Image targets hold the image's first row as row 0, so unlike in readPixels no rows are
  // flipped.
  g.readPixels(0, 0, img.width_, img.height_, GL_BGRA, GL_UNSIGNED_BYTE, staging_.data());
  img.pixels_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    uint32_t p = unpremultiply(staging_[i]);
    img.pixels_[i] = img.transparent_ ? p : (p | 0xFF000000u);
  }
}

// The rectangle is truncated to whole pixels and cut to the back buffer, so the result can be
// smaller than asked: x -10 with width 50 gives 40 columns. With no overlap an empty image is
// returned.
core::Ref<BitmapData> Renderer::readPixels(const geom::Rectangle& rect) {
  flush();
  restoreState();
  int x0 = std::max(0, static_cast<int>(rect.x)), y0 = std::max(0, static_cast<int>(rect.y));
  int x1 = std::min(backW_, static_cast<int>(rect.x + rect.width));
  int y1 = std::min(backH_, static_cast<int>(rect.y + rect.height));
  int w = std::max(0, x1 - x0), h = std::max(0, y1 - y0);
  auto out = BitmapData::create(w, h, true, 0);
  if (w == 0 || h == 0) return out;
  bindFramebuffer(0);
  std::vector<uint32_t> tmp(static_cast<size_t>(w) * h);
  // GL counts rows from the bottom: with a back buffer 600 high, rows 100 to 150 from the top
  // start at GL row 450. The loop below turns them over.
  gl().readPixels(x0, backH_ - y1, w, h, GL_BGRA, GL_UNSIGNED_BYTE, tmp.data());
  auto& px = out->mutableData();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = unpremultiply(tmp[static_cast<size_t>(h - 1 - y) * w + x]);
  bindFramebuffer(targetFbo_);
  return out;
}

core::Ref<BitmapData> Renderer::readTexture(RenderTexture& rt) {
  flush();
  restoreState();
  int w = rt.width(), h = rt.height();
  auto out = BitmapData::create(w, h, true, 0);
  // A render texture without a framebuffer gives the image just as it was created, in the full
  // size.
  if (!rt.fbo_ || w == 0 || h == 0) return out;
  bindFramebuffer(rt.fbo_);
  std::vector<uint32_t> tmp(static_cast<size_t>(w) * h);
  gl().readPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, tmp.data());
  auto& px = out->mutableData();
  // Rows are turned over here too, the last one read becoming the first.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = unpremultiply(tmp[static_cast<size_t>(h - 1 - y) * w + x]);
  bindFramebuffer(targetFbo_);
  return out;
}

}  // namespace platform::render
