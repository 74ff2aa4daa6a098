#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/display/Bitmap.h"
#include "platform/display/BlendMode.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/CustomDisplayObject.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Tilemap.h"
#include "platform/render/GL.h"
#include "core/Class.h"
#include "core/ClassBuilder.h"
#include "platform/sys/Log.h"

namespace platform::render {

using display::BitmapData;
using display::DisplayKind;
namespace BM = display::BlendMode;

namespace {
Renderer* g_current = nullptr;
uint32_t g_generation = 1;

// Quads per draw call at most; indices are 16-bit.
constexpr int kMaxQuads = 16384;
// The vertex buffer's first storage, in quads; it doubles up to kMaxQuads.
constexpr int kInitialQuads = 1024;

// Blend state of opaque sources in normal mode: with premultiplied alpha 1
// blending gives the source exactly, so the driver may skip reading the
// destination.
constexpr int kNoBlending = -2;

// Which fragment program gives a colour's exact result: the identity needs
// no colour at all; no offsets and no multiplier above 1 need a plain multiply.
Renderer::ColorKind colorKind(const int16_t mul[4], const int16_t off[4]) {
  bool identity = true;
  for (int i = 0; i < 4; ++i) {
    if (off[i] != 0 || mul[i] > 4096 || mul[i] < 0) return Renderer::ColorKind::Full;
    identity = identity && mul[i] == 4096;
  }
  return identity ? Renderer::ColorKind::Identity : Renderer::ColorKind::Multiply;
}

const char* kVertexShader = R"(#version 120
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_mul;
attribute vec4 a_off;
uniform vec4 u_proj;
varying vec2 v_uv;
varying vec4 v_mul;
varying vec4 v_off;
varying vec4 v_pm;
void main() {
  gl_Position = vec4(a_pos.x * u_proj.x + u_proj.z, a_pos.y * u_proj.y + u_proj.w, 0.0, 1.0);
  v_uv = a_uv;
  v_mul = a_mul / 4096.0;
  v_off = a_off / 255.0;
  v_pm = vec4(v_mul.rgb * v_mul.a, v_mul.a);
}
)";

// The fill colour, colour transform and alpha (vertex multiplier and
// offset) apply first, then the colour-matrix chain, on straight colour.
// OUTPUT 0 normal, 1 invert (emits Sa), 2 darken (emits S + 1 - Sa), 3 reads
// the destination and composites in the shader.
const char* kFragmentShader = R"(
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_mul;
varying vec4 v_off;
varying vec4 v_pm;
#if FILTER
uniform mat4 u_cm[4];
uniform vec4 u_co[4];
uniform int u_cmCount;
#endif
#if OUTPUT == 3
uniform sampler2D u_dst;
uniform vec2 u_dstSize;
uniform int u_mode;
#endif
void main() {
#if COLOR == 2
  gl_FragColor = texture2D(u_tex, v_uv);
#elif COLOR == 1
  // No offsets and multipliers within 0..1: the same result on premultiplied colour.
  gl_FragColor = texture2D(u_tex, v_uv) * v_pm;
#else
  vec4 c = texture2D(u_tex, v_uv);
  vec4 n = c.a > 0.0 ? vec4(c.rgb / c.a, c.a) : vec4(0.0);
  n = clamp(n * v_mul + v_off, 0.0, 1.0);
#if FILTER
  for (int i = 0; i < 4; i++) {
    if (i < u_cmCount) n = n.a > 0.0 ? clamp(u_cm[i] * n + u_co[i], 0.0, 1.0) : vec4(0.0);
  }
#endif
  vec4 s = vec4(n.rgb * n.a, n.a);
#if OUTPUT == 0
  gl_FragColor = s;
#elif OUTPUT == 1
  gl_FragColor = vec4(s.a);
#elif OUTPUT == 2
  gl_FragColor = vec4(s.rgb + (1.0 - s.a), s.a);
#else
  vec4 d = texture2D(u_dst, gl_FragCoord.xy / u_dstSize);
  vec3 cs = s.a > 0.0 ? s.rgb / s.a : vec3(0.0);
  vec3 cd = d.a > 0.0 ? d.rgb / d.a : vec3(0.0);
  vec3 b;
  if (u_mode == 3) {
    b = abs(cs - cd);
  } else if (u_mode == 5) {
    b = mix(2.0 * cs * cd, 1.0 - 2.0 * (1.0 - cs) * (1.0 - cd), step(0.5, cs));
  } else {
    b = mix(2.0 * cs * cd, 1.0 - 2.0 * (1.0 - cs) * (1.0 - cd), step(0.5, cd));
  }
  vec3 co = s.rgb * (1.0 - d.a) + d.rgb * (1.0 - s.a) + s.a * d.a * b;
  gl_FragColor = vec4(co, s.a + d.a - s.a * d.a);
#endif
#endif
}
)";

int outputOf(int blend) {
  switch (blend) {
    case BM::Invert: return 1;
    case BM::Darken: return 2;
    case BM::Difference:
    case BM::Hardlight:
    case BM::Overlay: return 3;
    default: return 0;
  }
}
bool readsDestination(int blend) { return outputOf(blend) == 3; }

int16_t clamp16(double v) { return static_cast<int16_t>(std::clamp(std::lround(v), -32768l, 32767l)); }

// Premultiplied BGRA bytes (as uint32 in memory order) from ARGB.
inline uint32_t premultiply(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  uint32_t r = (((p >> 16) & 255) * a + 127) / 255;
  uint32_t g = (((p >> 8) & 255) * a + 127) / 255;
  uint32_t b = ((p & 255) * a + 127) / 255;
  return a << 24 | r << 16 | g << 8 | b;
}
inline uint32_t unpremultiply(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  auto ch = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
  return a << 24 | ch((p >> 16) & 255) << 16 | ch((p >> 8) & 255) << 8 | ch(p & 255);
}
}  // namespace

bool Texture::alive() const { return id != 0 && g_current && generation == g_generation; }

void Texture::release() {
  if (alive()) gl().deleteTextures(1, &id);
  id = 0;
}

Renderer* Renderer::current() { return g_current; }
uint32_t Renderer::generation() { return g_generation; }

namespace {
// A software GL driver (llvmpipe, the headless and GPU-less case) allocates
// its per-draw vertex storage and the frame's binned scene on the heap and
// frees them every frame, many megabytes in all. With the C library's default
// trim threshold each frame hands those pages back to the kernel and faults
// them in again, which was more than half of the main thread's frame time.
// Keeping up to this much free memory at the heap top keeps the frame's peak
// resident instead; it does not raise the peak.
void keepFrameMemoryMapped() {
#if defined(__GLIBC__)
  constexpr int kTrimThreshold = 64 << 20;
  mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
}
}  // namespace

Renderer::Renderer(int w, int h, bool hasStencil) : backW_(w), backH_(h), backHasStencil_(hasStencil) {
  keepFrameMemoryMapped();
  g_current = this;
  ++g_generation;
  const char* check = std::getenv("PLATFORM_GL_CHECK");
  errorCheck_ = check && std::string(check) == "1";
  initGL();
}

Renderer::~Renderer() {
  GL& g = gl();
  for (auto& p : programs_)
    if (p.id) g.deleteProgram(p.id);
  if (vbo_) g.deleteBuffers(1, &vbo_);
  if (ibo_) g.deleteBuffers(1, &ibo_);
  white_.release();
  scratch_.release();
  if (imageFbo_) g.deleteFramebuffers(1, &imageFbo_);
  if (depthStencil_) g.deleteRenderbuffers(1, &depthStencil_);
  target_ = nullptr;
  // Every texture made in this context is dead from here on.
  g_current = nullptr;
  ++g_generation;
}

void Renderer::initGL() {
  GL& g = gl();
  g.getIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
  // The programs are compiled when a batch first needs one (see program()).

  g.genBuffers(1, &vbo_);
  g.genBuffers(1, &ibo_);
  std::vector<uint16_t> idx(static_cast<size_t>(kMaxQuads) * 6);
  for (int q = 0; q < kMaxQuads; ++q) {
    uint16_t b = static_cast<uint16_t>(q * 4);
    uint16_t* p = &idx[static_cast<size_t>(q) * 6];
    p[0] = b, p[1] = b + 1, p[2] = b + 2, p[3] = b, p[4] = b + 2, p[5] = b + 3;
  }
  g.bindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  g.bufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(), GL_STATIC_DRAW);
  // The vertex buffer's storage grows with the largest batch so far and is
  // only written in between (see flush): a software driver touches every page
  // of the storage it is given, the full size cost milliseconds at start-up.
  g.bindBuffer(GL_ARRAY_BUFFER, vbo_);
  vboBytes_ = 0;
  growVertexBuffer(static_cast<size_t>(kInitialQuads) * 4 * sizeof(Vertex));
  vertCapacity_ = static_cast<size_t>(kMaxQuads) * 4;
  verts_.reset(new Vertex[vertCapacity_]);
  chains_.resize(32);

  uint32_t whitePixel = 0xFFFFFFFF;
  createTexture(white_, 1, 1, &whitePixel);
  white_.opaque = true;
  g.genFramebuffers(1, &imageFbo_);
  stateValid_ = false;
}

void Renderer::growVertexBuffer(size_t bytes) {
  size_t size = vboBytes_ ? vboBytes_ : static_cast<size_t>(kInitialQuads) * 4 * sizeof(Vertex);
  while (size < bytes) size *= 2;
  size = std::min(size, static_cast<size_t>(kMaxQuads) * 4 * sizeof(Vertex));
  gl().bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size), nullptr, GL_DYNAMIC_DRAW);
  vboBytes_ = size;
}

// A frame needs two or three of the ten programs, so each is compiled the first
// time a batch draws with it rather than all of them at start-up.
Renderer::Program& Renderer::program(int index) {
  Program& p = programs_[static_cast<size_t>(index)];
  if (p.id) return p;
  if (index == kMultiplyProgram || index == kIdentityProgram)
    p = buildProgram(false, 0, index == kMultiplyProgram ? ColorKind::Multiply : ColorKind::Identity);
  else
    p = buildProgram(index >= 4, index % 4, ColorKind::Full);
  boundProgram_ = 0;  // building it left no program in use
  return p;
}

Renderer::Program Renderer::buildProgram(bool filter, int output, ColorKind color) {
  GL& g = gl();
  auto compile = [&](GLenum type, const std::string& src) {
    GLuint sh = g.createShader(type);
    const char* p = src.c_str();
    g.shaderSource(sh, 1, &p, nullptr);
    g.compileShader(sh);
    GLint ok = 0;
    g.getShaderiv(sh, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char info[2048];
      g.getShaderInfoLog(sh, sizeof info, nullptr, info);
      log(LogError, std::string("shader compile failed: ") + info);
    }
    return sh;
  };
  std::string fs = std::string("#version 120\n#define FILTER ") + (filter ? "1" : "0") + "\n#define OUTPUT " +
                   std::to_string(output) + "\n#define COLOR " + std::to_string(static_cast<int>(color)) + "\n" + kFragmentShader;
  GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
  GLuint fsh = compile(GL_FRAGMENT_SHADER, fs);
  Program p;
  p.id = g.createProgram();
  g.attachShader(p.id, vs);
  g.attachShader(p.id, fsh);
  g.bindAttribLocation(p.id, 0, "a_pos");
  g.bindAttribLocation(p.id, 1, "a_uv");
  g.bindAttribLocation(p.id, 2, "a_mul");
  g.bindAttribLocation(p.id, 3, "a_off");
  g.linkProgram(p.id);
  g.deleteShader(vs);
  g.deleteShader(fsh);
  GLint ok = 0;
  g.getProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[2048];
    g.getProgramInfoLog(p.id, sizeof info, nullptr, info);
    log(LogError, std::string("shader link failed: ") + info);
  }
  p.uProj = g.getUniformLocation(p.id, "u_proj");
  p.uTex = g.getUniformLocation(p.id, "u_tex");
  p.uCm = g.getUniformLocation(p.id, "u_cm");
  p.uCo = g.getUniformLocation(p.id, "u_co");
  p.uCmCount = g.getUniformLocation(p.id, "u_cmCount");
  p.uDst = g.getUniformLocation(p.id, "u_dst");
  p.uDstSize = g.getUniformLocation(p.id, "u_dstSize");
  p.uMode = g.getUniformLocation(p.id, "u_mode");
  g.useProgram(p.id);
  g.uniform1i(p.uTex, 0);
  if (p.uDst >= 0) g.uniform1i(p.uDst, 1);
  g.useProgram(0);
  return p;
}

void Renderer::invalidateState() {
  stateValid_ = false;
  boundProgram_ = 0;
  boundTex_ = 0;
  boundFbo_ = ~0u;
  boundBlend_ = -1;
  scissorKnown_ = false;
  viewportW_ = viewportH_ = -1;
  ++projSerial_;
  // Texture parameters may have been changed by foreign code.
  white_.filter = white_.wrap = -1;
}

void Renderer::restoreState() {
  if (stateValid_) return;
  GL& g = gl();
  g.bindBuffer(GL_ARRAY_BUFFER, vbo_);
  g.bindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  g.enableVertexAttribArray(0);
  g.enableVertexAttribArray(1);
  g.enableVertexAttribArray(2);
  g.enableVertexAttribArray(3);
  for (GLuint i = 4; i < 8; ++i) g.disableVertexAttribArray(i);
  g.vertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
  g.vertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
  g.vertexAttribPointer(2, 4, GL_SHORT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mul)));
  g.vertexAttribPointer(3, 4, GL_SHORT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, off)));
  g.activeTexture(GL_TEXTURE0);
  g.disable(GL_DEPTH_TEST);
  g.disable(GL_CULL_FACE);
  g.disable(GL_STENCIL_TEST);
  g.depthMask(GL_FALSE);
  g.stencilMask(0xFF);
  g.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, targetOpaque_ ? GL_FALSE : GL_TRUE);
  g.pixelStorei(GL_UNPACK_ALIGNMENT, 4);
  g.pixelStorei(GL_PACK_ALIGNMENT, 4);
  g.pixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  g.pixelStorei(GL_PACK_ROW_LENGTH, 0);
  stateValid_ = true;
}

void Renderer::bindFramebuffer(unsigned fbo) {
  if (boundFbo_ == fbo) return;
  gl().bindFramebuffer(GL_FRAMEBUFFER, fbo);
  boundFbo_ = fbo;
  ++stats_.framebufferSwitches;
}

void Renderer::setViewport(int w, int h) {
  if (viewportW_ == w && viewportH_ == h) return;
  gl().viewport(0, 0, w, h);
  viewportW_ = w, viewportH_ = h;
}

void Renderer::setProjection() {
  if (grid_) {
    // Coverage and texture lookups happen at pixel centres: the centre of
    // device pixel x0 + i·step lands on the centre of target pixel i, so each
    // target pixel gets exactly what its sample pixel gets at full size.
    const double s = grid_->step, w = std::max(targetW_, 1), h = std::max(targetH_, 1);
    proj_[0] = static_cast<float>(2.0 / (s * w));
    proj_[2] = static_cast<float>(2.0 * (0.5 - (grid_->x0 + 0.5) / s) / w - 1.0);
    proj_[1] = static_cast<float>(2.0 / (s * h));
    proj_[3] = static_cast<float>(2.0 * (0.5 - (grid_->y0 + 0.5) / s) / h - 1.0);
    ++projSerial_;
    return;
  }
  float w = static_cast<float>(std::max(viewW_, 1)), h = static_cast<float>(std::max(viewH_, 1));
  proj_[0] = 2.0f / w;
  proj_[2] = -1.0f;
  if (imageOrientation_) {
    proj_[1] = 2.0f / h;
    proj_[3] = -1.0f;
  } else {
    proj_[1] = -2.0f / h;
    proj_[3] = 1.0f;
  }
  ++projSerial_;
}

void Renderer::bindTarget() {
  GL& g = gl();
  imageOrientation_ = false;
  targetOpaque_ = false;
  if (target_ && target_->fbo_) {
    targetFbo_ = target_->fbo_;
    targetW_ = target_->width();
    targetH_ = target_->height();
    bindFramebuffer(targetFbo_);
    if (!target_->depthStencil_) {
      // Stencil fills into a target without its own buffer use the pooled one.
      if (depthStencilW_ < targetW_ || depthStencilH_ < targetH_) {
        if (depthStencil_) g.deleteRenderbuffers(1, &depthStencil_);
        g.genRenderbuffers(1, &depthStencil_);
        depthStencilW_ = std::max(depthStencilW_, targetW_);
        depthStencilH_ = std::max(depthStencilH_, targetH_);
        g.bindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
        g.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, depthStencilW_, depthStencilH_);
      }
      g.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
      g.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    }
    targetStencil_ = true;
  } else {
    targetFbo_ = 0;
    targetW_ = backW_;
    targetH_ = backH_;
    targetStencil_ = backHasStencil_;
    bindFramebuffer(0);
  }
  viewW_ = stageW_ > 0 ? stageW_ : targetW_;
  viewH_ = stageH_ > 0 ? stageH_ : targetH_;
  setViewport(targetW_, targetH_);
  setProjection();
  if (stateValid_) g.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void Renderer::setBackBufferSize(int w, int h) {
  backW_ = w;
  backH_ = h;
}

void Renderer::setRenderToTexture(RenderTexture& t) {
  flush();
  target_ = core::Ref<RenderTexture>(&t);
  bindTarget();
}

void Renderer::setRenderToBackBuffer() {
  flush();
  target_ = nullptr;
  bindTarget();
}

void Renderer::clearTarget(float r, float g, float b, float a) {
  flush();
  restoreState();
  bindFramebuffer(targetFbo_);
  setViewport(targetW_, targetH_);
  applyScissor({});
  GL& gg = gl();
  gg.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gg.clearColor(r, g, b, a);
  gg.clearStencil(0);
  gg.depthMask(GL_TRUE);
  gg.clearDepth(1.0);
  gg.clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  gg.depthMask(GL_FALSE);
  if (targetOpaque_) gg.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

// ---------------------------------------------------------------- textures

void Renderer::createTexture(Texture& t, int w, int h, const void* pixels) {
  GL& g = gl();
  if (!t.alive()) {
    g.genTextures(1, &t.id);
    t.generation = g_generation;
  }
  g.bindTexture(GL_TEXTURE_2D, t.id);
  boundTex_ = t.id;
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
  t.opaque = false;
}

void Renderer::upload(BitmapData& img) {
  size_t n = static_cast<size_t>(img.width_) * img.height_;
  if (staging_.size() < n) staging_.resize(n);
  const uint32_t* src = img.pixels_.data();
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
  if (t.alive() && t.width == img.width_ && t.height == img.height_) {
    GL& g = gl();
    g.bindTexture(GL_TEXTURE_2D, t.id);
    boundTex_ = t.id;
    g.pixelStorei(GL_UNPACK_ALIGNMENT, 4);
    g.texSubImage2D(GL_TEXTURE_2D, 0, 0, 0, img.width_, img.height_, GL_BGRA, GL_UNSIGNED_BYTE, staging_.data());
  } else {
    createTexture(t, img.width_, img.height_, staging_.data());
  }
  t.opaque = alphaAnd == 0xFF000000u;
  img.cpuNewer_ = false;
  ++stats_.textureUploads;
  ++uploadsTotal_;
  stats_.uploadBytes += n * 4;
}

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
  flush();
  restoreState();
  createTexture(img.texture_, img.width_, img.height_, nullptr);
  prepareImageFramebuffer(img.texture_);
  GL& g = gl();
  applyScissor({});
  g.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  g.clearColor(0, 0, 0, 0);
  g.clear(GL_COLOR_BUFFER_BIT);
  if (targetOpaque_) g.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
  img.cpuNewer_ = false;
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
  g.readPixels(0, 0, img.width_, img.height_, GL_BGRA, GL_UNSIGNED_BYTE, staging_.data());
  img.pixels_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    uint32_t p = unpremultiply(staging_[i]);
    img.pixels_[i] = img.transparent_ ? p : (p | 0xFF000000u);
  }
}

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
  if (!rt.fbo_ || w == 0 || h == 0) return out;
  bindFramebuffer(rt.fbo_);
  std::vector<uint32_t> tmp(static_cast<size_t>(w) * h);
  gl().readPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, tmp.data());
  auto& px = out->mutableData();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = unpremultiply(tmp[static_cast<size_t>(h - 1 - y) * w + x]);
  bindFramebuffer(targetFbo_);
  return out;
}

// ---------------------------------------------------------------- batching

bool Renderer::Key::operator==(const Key& k) const {
  if (tex != k.tex || filter != k.filter || wrap != k.wrap || blend != k.blend || color != k.color ||
      opaque != k.opaque || !(scissor == k.scissor))
    return false;
  if (!chain || !k.chain) return chain == k.chain;
  return chain->count == k.chain->count && std::memcmp(chain, k.chain, sizeof(FilterChain)) == 0;
}

void Renderer::beginBatch(const Key& k) {
  if (batchOpen_ && key_ == k && !naive_) return;
  flush();
  key_ = k;
  if (k.chain) {
    batchChain_ = *k.chain;
    key_.chain = &batchChain_;
  }
  batchOpen_ = true;
  bx0_ = by0_ = 1e30;
  bx1_ = by1_ = -1e30;
}

void Renderer::pushQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
  if (vertCount_ + 4 > vertCapacity_) {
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
    batchOpen_ = true;
  }
}

void Renderer::applyBlend(int mode) {
  if (boundBlend_ == mode) return;
  GL& g = gl();
  boundBlend_ = mode;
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
      g.blendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
      break;
    case BM::Invert:
      g.blendEquation(GL_FUNC_ADD);
      g.blendFuncSeparate(GL_ONE_MINUS_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
      break;
    case BM::Darken:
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
  int x0 = std::clamp(static_cast<int>(std::lround(c.x0 * sx)), 0, targetW_);
  int x1 = std::clamp(static_cast<int>(std::lround(c.x1 * sx)), 0, targetW_);
  int y0 = std::clamp(static_cast<int>(std::lround(c.y0 * sy)), 0, targetH_);
  int y1 = std::clamp(static_cast<int>(std::lround(c.y1 * sy)), 0, targetH_);
  s.on = true;
  s.x = x0;
  s.w = std::max(0, x1 - x0);
  s.h = std::max(0, y1 - y0);
  s.y = imageOrientation_ ? y0 : targetH_ - y1;
  return s;
}

void Renderer::flush() {
  if (!batchOpen_) return;
  batchOpen_ = false;
  if (vertCount_ == 0) return;
  if (naive_) invalidateState();
  restoreState();
  GL& g = gl();
  bindFramebuffer(targetFbo_);
  setViewport(targetW_, targetH_);

  int index = (key_.chain ? 4 : 0) + outputOf(key_.blend);
  if (index == 0 && key_.color == ColorKind::Multiply) index = kMultiplyProgram;
  if (index == 0 && key_.color == ColorKind::Identity) index = kIdentityProgram;
  Program& p = program(index);
  if (boundProgram_ != p.id) {
    g.useProgram(p.id);
    boundProgram_ = p.id;
  }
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

  if (readsDestination(key_.blend) && stencilMode_ != 1) {
    // Copy the destination under the batch into the scratch texture.
    if (!scratch_.alive() || scratch_.width < targetW_ || scratch_.height < targetH_) {
      createTexture(scratch_, std::max(targetW_, scratch_.width), std::max(targetH_, scratch_.height), nullptr);
      g.bindTexture(GL_TEXTURE_2D, t->id);
      boundTex_ = t->id;
    }
    DeviceClip dc{true, std::floor(bx0_) - 1, std::floor(by0_) - 1, std::ceil(bx1_) + 1, std::ceil(by1_) + 1};
    Scissor r = toScissor(dc);
    g.activeTexture(GL_TEXTURE1);
    g.bindTexture(GL_TEXTURE_2D, scratch_.id);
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
    g.stencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
  } else if (stencilMode_ == 2) {
    g.enable(GL_STENCIL_TEST);
    g.stencilFunc(GL_NOTEQUAL, 0, 0xFF);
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
    g.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, targetOpaque_ ? GL_FALSE : GL_TRUE);
  }
  if (errorCheck_) checkErrors("flush");
}

void Renderer::checkErrors(const char* where) {
  GL& g = gl();
  for (GLenum e = g.getError(); e != GL_NO_ERROR; e = g.getError()) {
    ++glErrors_;
    log(LogError, std::string("GL error 0x") + std::to_string(e) + " after " + where);
  }
}

// ---------------------------------------------------------------- traversal

bool Renderer::opaqueSource(const Texture& t, int blend, const FilterChain* chain, const int16_t mul[4],
                            ColorKind color) {
  return t.opaque && blend == BM::Normal && !chain && color != ColorKind::Full && mul[3] == 4096;
}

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
    if (n == 16) break;
    for (int i = 0; i < 20; ++i) list[n][i] = static_cast<float>(cm->matrix()[i]);
    ++n;
  }
  if (n == 0) return parent;
  if (chainDepth_ >= chains_.size()) chains_.resize(chains_.size() * 2);
  FilterChain& c = chains_[chainDepth_++];
  c = FilterChain{};
  auto put = [&](const std::array<float, 20>& m) {
    if (c.count < 4) {
      for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) c.m[c.count][col * 4 + row] = m[row * 5 + col];
      for (int row = 0; row < 4; ++row) c.o[c.count][row] = m[row * 5 + 4] / 255.0f;
      ++c.count;
      return;
    }
    // More than four: compose into the last (without the intermediate limit).
    auto& L = c.m[3];
    auto& lo = c.o[3];
    std::array<float, 16> R{};
    std::array<float, 4> ro{};
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 4; ++col) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += m[row * 5 + k] * L[col * 4 + k];
        R[col * 4 + row] = s;
      }
      float s = m[row * 5 + 4] / 255.0f;
      for (int k = 0; k < 4; ++k) s += m[row * 5 + k] * lo[k];
      ro[row] = s;
    }
    L = R;
    lo = ro;
  };
  for (int i = 0; i < n; ++i) put(list[i]);
  if (parent) {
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

void Renderer::renderFrame(display::Stage& stage) {
  stats_ = {};
  stageW_ = stage.stageWidth() > 0 ? stage.stageWidth() : backW_;
  stageH_ = stage.stageHeight() > 0 ? stage.stageHeight() : backH_;
  restoreState();
  bindTarget();
  uint32_t c = stage.color();
  clearTarget(((c >> 16) & 255) / 255.0f, ((c >> 8) & 255) / 255.0f, (c & 255) / 255.0f, 1.0f);
  State root;
  chainDepth_ = 0;
  skipCovered_ = true;
  drawNode(stage, root, false);
  skipCovered_ = false;
  flush();
  if (errorCheck_) checkErrors("renderFrame");
}

void Renderer::drawNode(const display::DisplayObject& o, const State& parent, bool skipOwn) {
  if (!skipOwn && (!o.visible() || (skipCovered_ && o.coveredInFrame()))) return;
  State s = parent;
  size_t depthBefore = chainDepth_;
  if (!skipOwn) {
    geom::Matrix local = o.matrix();
    if (const auto& sr = o.scrollRect()) {
      geom::Matrix objToDev = geom::Matrix::multiply(local, parent.m);
      geom::Rectangle dev = objToDev.transformBounds({0, 0, sr->width, sr->height});
      DeviceClip c{true, dev.x, dev.y, dev.right(), dev.bottom()};
      if (parent.clip.on) {
        c.x0 = std::max(c.x0, parent.clip.x0), c.y0 = std::max(c.y0, parent.clip.y0);
        c.x1 = std::min(c.x1, parent.clip.x1), c.y1 = std::min(c.y1, parent.clip.y1);
      }
      if (c.x1 <= c.x0 || c.y1 <= c.y0) return;
      s.clip = c;
      local = geom::Matrix::multiply(geom::Matrix(1, 0, 0, 1, -sr->x, -sr->y), local);
    }
    s.m = geom::Matrix::multiply(local, parent.m);
    if (o.alpha() != 1 || !o.colorTransform().isIdentity()) {
      geom::ColorTransform level = o.colorTransform();
      level.alphaMultiplier *= o.alpha();
      level.alphaOffset *= o.alpha();
      level.concat(parent.ct);
      s.ct = level;
    }
    int mode = BM::effective(o.blendMode());
    if (mode != BM::Normal) s.blend = mode;
    if (!o.filters().empty()) s.chain = pushFilters(o, parent.chain);
  }
  switch (o.kind()) {
    case DisplayKind::Container: {
      if (const display::Graphics* g = o.vectorGraphics()) drawGraphics(*g, s);
      auto& kids = static_cast<const display::DisplayObjectContainer&>(o).children();
      for (size_t i = 0; i < kids.size(); ++i) drawNode(*kids[i], s, false);
      break;
    }
    case DisplayKind::Shape: drawGraphics(static_cast<const display::Shape&>(o).graphics(), s); break;
    case DisplayKind::Bitmap: drawBitmap(static_cast<const display::Bitmap&>(o), s); break;
    case DisplayKind::Tilemap: drawTilemap(static_cast<const display::Tilemap&>(o), s); break;
    case DisplayKind::Custom:
      if (!inImageDraw_) {
        const State* outer = hookState_;
        hookState_ = &s;
        drawCustom(const_cast<display::CustomDisplayObject&>(static_cast<const display::CustomDisplayObject&>(o)));
        hookState_ = outer;
      }
      break;
    case DisplayKind::Plain: break;
  }
  chainDepth_ = depthBefore;
}

void Renderer::drawCustom(display::CustomDisplayObject& c) {
  flush();
  RenderContext ctx(*this);
  if (hookRunner_)
    hookRunner_(c, ctx);
  else
    c.render(ctx);
  invalidateState();
}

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
  flush();
  skipCovered_ = savedSkip;
}

void Renderer::drawGraphics(const display::Graphics& gr, const State& s) {
  if (gr.empty()) return;
  double det = std::abs(s.m.a * s.m.d - s.m.b * s.m.c);
  double scale = std::sqrt(det);
  double minLocal = scale > 0 ? 1.0 / scale : 0;
  const auto& pieces = gr.tessellate(minLocal);
  for (const auto& piece : pieces) {
    Texture* tex = &white_;
    int filter = GL_NEAREST, wrap = GL_CLAMP_TO_EDGE;
    if (piece.texture) {
      BitmapData& img = *piece.texture;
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
      for (size_t i = 0; i + 2 < count; i += 3) {
        Vertex a = vx(t[i]), b = vx(t[i + 1]), c = vx(t[i + 2]);
        pushQuad(a, b, c, c);
      }
    };
    if (piece.stencil && targetStencil_) {
      flush();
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
    if (readsDestination(s.blend)) flush();
  }
}

void Renderer::drawImageQuad(BitmapData& img, const State& s, bool smooth, bool snapAuto) {
  ensureTexture(img);
  if (!img.texture_.alive()) return;
  geom::Matrix m = s.m;
  if (snapAuto) {
    bool pure = std::abs(m.a - 1) < 1e-6 && std::abs(m.d - 1) < 1e-6 && std::abs(m.b) < 1e-6 && std::abs(m.c) < 1e-6;
    if (pure) m.tx = std::round(m.tx), m.ty = std::round(m.ty);
  }
  int16_t mul[4], off[4];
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
  if (readsDestination(s.blend) || naive_) flush();
}

void Renderer::drawBitmap(const display::Bitmap& b, const State& s) {
  const auto& img = b.bitmapData();
  if (!img || img->disposed()) return;
  State st = s;
  bool autoSnap = false;
  if (b.pixelSnapping() == display::PixelSnapping::Always) {
    st.m.tx = std::round(st.m.tx);
    st.m.ty = std::round(st.m.ty);
  } else if (b.pixelSnapping() == display::PixelSnapping::Auto) {
    autoSnap = true;
  }
  drawImageQuad(*img, st, b.smoothing(), autoSnap);
}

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
    if (needScissor || tile.rotation == 0 || !tile.visible || !ts->hasRect(tile.id)) continue;
    geom::Rectangle r = ts->getRect(tile.id);
    geom::Matrix tm(1, 0, 0, 1, -tile.originX, -tile.originY);
    tm.scale(tile.scaleX, tile.scaleY);
    tm.rotate(tile.rotation * kDegToRad);
    tm.translate(tile.x, tile.y);
    geom::Rectangle b = tm.transformBounds({0, 0, r.width, r.height});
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
    if (!(ta > 0)) continue;
    int16_t a = useAlpha ? clamp16(baseAlpha * std::min(ta, 1.0)) : mul[3];
    geom::Rectangle r = ts->getRect(tile.id);
    if (tile.rotation == 0) {
      double x0 = tile.x - tile.originX * tile.scaleX, x1 = tile.x + (r.width - tile.originX) * tile.scaleX;
      double y0 = tile.y - tile.originY * tile.scaleY, y1 = tile.y + (r.height - tile.originY) * tile.scaleY;
      double u0 = r.x, u1 = r.x + r.width, v0 = r.y, v1 = r.y + r.height;
      if (x0 > x1) std::swap(x0, x1), std::swap(u0, u1);
      if (y0 > y1) std::swap(y0, y1), std::swap(v0, v1);
      // Cut to the clip rectangle, moving the texture coordinates along.
      if (x1 <= 0 || y1 <= 0 || x0 >= cw || y0 >= ch || x1 <= x0 || y1 <= y0) continue;
      if (x0 < 0) u0 += (u1 - u0) * (0 - x0) / (x1 - x0), x0 = 0;
      if (x1 > cw) u1 -= (u1 - u0) * (x1 - cw) / (x1 - x0), x1 = cw;
      if (y0 < 0) v0 += (v1 - v0) * (0 - y0) / (y1 - y0), y0 = 0;
      if (y1 > ch) v1 -= (v1 - v0) * (y1 - ch) / (y1 - y0), y1 = ch;
      pushQuad(vert(x0, y0, u0, v0, a), vert(x1, y0, u1, v0, a), vert(x1, y1, u1, v1, a), vert(x0, y1, u0, v1, a));
    } else {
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

void Renderer::drawSampled(BitmapData& target, const display::DisplayObject& source, const SampleGrid& grid) {
  SampleGrid g = grid;
  g.step = std::max(g.step, 1);
  g.cols = std::min(g.cols, target.width_);
  g.rows = std::min(g.rows, target.height_);
  if (g.cols <= 0 || g.rows <= 0) return;
  drawIntoImage(target, &source, nullptr, nullptr, nullptr, BM::Normal, nullptr, false, &g);
}

void Renderer::drawIntoImage(BitmapData& target, const display::DisplayObject* sourceObject,
                             const BitmapData* sourceImage, const geom::Matrix* matrix,
                             const geom::ColorTransform* colorTransform, int blendMode, const geom::Rectangle* clip,
                             bool smoothing, const SampleGrid* grid) {
  if (target.disposed_ || target.width_ == 0 || target.height_ == 0) return;
  if (target.width_ > maxTextureSize_ || target.height_ > maxTextureSize_) return;
  flush();
  restoreState();
  // Save the frame target.
  const unsigned savedFbo = targetFbo_;
  const int savedTW = targetW_, savedTH = targetH_, savedVW = viewW_, savedVH = viewH_;
  const bool savedOrient = imageOrientation_, savedOpaque = targetOpaque_, savedStencil = targetStencil_;
  const bool savedSmooth = forceSmooth_, savedInImage = inImageDraw_, savedSkip = skipCovered_;
  const SampleGrid* savedGrid = grid_;
  const size_t savedDepth = chainDepth_;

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
  g.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, targetOpaque_ ? GL_FALSE : GL_TRUE);

  State base;
  if (matrix) base.m = *matrix;
  if (colorTransform) base.ct = *colorTransform;
  base.blend = BM::effective(blendMode);
  if (clip) base.clip = {true, clip->x, clip->y, clip->right(), clip->bottom()};
  if (sourceObject)
    drawNode(*sourceObject, base, true);
  else if (sourceImage)
    drawImageQuad(const_cast<BitmapData&>(*sourceImage), base, smoothing, false);
  flush();

  imageStencilPending_ = false;
  target.cpuNewer_ = false;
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
  g.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, targetOpaque_ ? GL_FALSE : GL_TRUE);
  setProjection();
}

// ---------------------------------------------------------------- render textures and context

DD_DEFINE_CLASS(RenderTexture, "platform.render.RenderTexture")
void RenderTexture::registerClass() { core::ClassBuilder<RenderTexture>{staticClass()}; }

core::Ref<RenderTexture> RenderTexture::create(int w, int h, Options options) {
  Renderer* r = Renderer::current();
  if (!r || w <= 0 || h <= 0) return nullptr;
  GL& g = gl();
  core::Ref<RenderTexture> rt(new RenderTexture());
  g.genTextures(1, &rt->texture_.id);
  rt->texture_.generation = Renderer::generation();
  rt->texture_.width = w;
  rt->texture_.height = h;
  g.bindTexture(GL_TEXTURE_2D, rt->texture_.id);
  g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  rt->texture_.filter = GL_NEAREST;
  rt->texture_.wrap = GL_CLAMP_TO_EDGE;
  GLenum fmt = options.format == Format::RGB ? GL_RGB : GL_RGBA;
  g.texImage2D(GL_TEXTURE_2D, 0, options.format == Format::RGB ? GL_RGB8 : GL_RGBA8, w, h, 0, fmt, GL_UNSIGNED_BYTE,
               nullptr);
  g.genFramebuffers(1, &rt->fbo_);
  g.bindFramebuffer(GL_FRAMEBUFFER, rt->fbo_);
  g.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rt->texture_.id, 0);
  if (options.depthStencil) {
    g.genRenderbuffers(1, &rt->depthStencil_);
    g.bindRenderbuffer(GL_RENDERBUFFER, rt->depthStencil_);
    g.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    g.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rt->depthStencil_);
    g.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rt->depthStencil_);
  }
  GLenum status = g.checkFramebufferStatus(GL_FRAMEBUFFER);
  r->invalidateState();
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log(LogError, "render texture framebuffer incomplete");
    rt->dispose();
    return nullptr;
  }
  return rt;
}

RenderTexture::~RenderTexture() { dispose(); }

void RenderTexture::dispose() {
  if (texture_.alive()) {
    GL& g = gl();
    if (fbo_) g.deleteFramebuffers(1, &fbo_);
    if (depthStencil_) g.deleteRenderbuffers(1, &depthStencil_);
    if (Renderer::current()) Renderer::current()->invalidateState();
  }
  texture_.release();
  fbo_ = 0;
  depthStencil_ = 0;
}

void RenderContext::setRenderToTexture(RenderTexture& t) { renderer_.setRenderToTexture(t); }
void RenderContext::setRenderToBackBuffer() { renderer_.setRenderToBackBuffer(); }
void RenderContext::clear(float r, float g, float b, float a) { renderer_.clearTarget(r, g, b, a); }
int RenderContext::stageWidth() const { return renderer_.stageWidth(); }
int RenderContext::stageHeight() const { return renderer_.stageHeight(); }
int RenderContext::frameDeltaMs() const { return renderer_.frameDeltaMs(); }
void RenderContext::invalidateState() { renderer_.invalidateState(); }

}  // namespace platform::render
