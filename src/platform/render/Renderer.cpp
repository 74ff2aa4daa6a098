// The renderer's life, its GL state tracking, frame targets and programs.
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/render/GL.h"
#include "platform/sys/Log.h"

namespace platform::render {

namespace {
Renderer* g_current = nullptr;
uint32_t g_generation = 1;

// Quads per draw call at most; indices are 16-bit.
constexpr int kMaxQuads = 16384;
// The vertex buffer's first storage, in quads; it doubles up to kMaxQuads.
constexpr int kInitialQuads = 1024;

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
}  // namespace

bool Texture::alive() const { return id != 0 && g_current && generation == g_generation; }

void Texture::release() {
  if (alive()) gl().deleteTextures(1, &id);
  id = 0;
}

Renderer* Renderer::current() { return g_current; }
uint32_t Renderer::generation() { return g_generation; }

// A software GL driver (llvmpipe, the headless and GPU-less case) allocates
// its per-draw vertex storage and the frame's binned scene on the heap and
// frees them every frame, many megabytes in all. With the C library's default
// trim threshold each frame hands those pages back to the kernel and faults
// them in again, which was more than half of the main thread's frame time.
// Keeping up to this much free memory at the heap top keeps the frame's peak
// resident instead; it does not raise the peak.
void Renderer::keepFrameMemoryMapped() {
#if defined(__GLIBC__)
  constexpr int kTrimThreshold = 64 << 20;
  mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
}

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

}  // namespace platform::render
