// Render textures (frame targets of post-processing passes) and the context
// a render hook draws through.
#include "platform/render/RenderTexture.h"

#include "core/Class.h"
#include "core/ClassBuilder.h"
#include "platform/render/GL.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Renderer.h"
#include "platform/sys/Log.h"

namespace platform::render {

DD_DEFINE_CLASS(RenderTexture, "platform.render.RenderTexture")
void RenderTexture::registerClass() { core::ClassBuilder<RenderTexture>{staticClass()}; }

// Makes a texture with a framebuffer that draws into it, plus depth and stencil storage on
// request. Returns null without a current renderer, for a size that is not positive, or when the
// driver rejects the combination.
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
  // The GL default minifying filter expects mipmaps. Only level 0 is made here, so without this
  // line sampling would treat the texture as incomplete.
  g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  g.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // These fields record what GL was just told and must match the calls above.
  rt->texture_.filter = GL_NEAREST;
  rt->texture_.wrap = GL_CLAMP_TO_EDGE;
  GLenum fmt = options.format == Format::RGB ? GL_RGB : GL_RGBA;
  // The null pointer reserves storage without filling it, so the contents are undefined until
  // something clears or draws.
  g.texImage2D(GL_TEXTURE_2D, 0, options.format == Format::RGB ? GL_RGB8 : GL_RGBA8, w, h, 0, fmt, GL_UNSIGNED_BYTE,
               nullptr);
  g.genFramebuffers(1, &rt->fbo_);
  g.bindFramebuffer(GL_FRAMEBUFFER, rt->fbo_);
  g.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rt->texture_.id, 0);
  if (options.depthStencil) {
    g.genRenderbuffers(1, &rt->depthStencil_);
    g.bindRenderbuffer(GL_RENDERBUFFER, rt->depthStencil_);
    // One packed buffer holds 24 bits of depth and 8 of stencil, which is why it is attached at
    // both points below.
    g.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    g.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rt->depthStencil_);
    g.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rt->depthStencil_);
  }
  GLenum status = g.checkFramebufferStatus(GL_FRAMEBUFFER);
  // The calls above changed bindings behind the renderer's back, so it is told on the failure path
  // too.
  r->invalidateState();
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    log(LogError, "render texture framebuffer incomplete");
    // Frees the partly built objects. The destructor calls dispose() again when rt goes, which
    // finds the ids already zero.
    rt->dispose();
    return nullptr;
  }
  return rt;
}

RenderTexture::~RenderTexture() { dispose(); }

// May be called repeatedly. The GL deletes run only while the texture is alive, but the ids are
// zeroed either way, so a stale id is never used later.
void RenderTexture::dispose() {
  if (texture_.alive()) {
    GL& g = gl();
    if (fbo_) g.deleteFramebuffers(1, &fbo_);
    if (depthStencil_) g.deleteRenderbuffers(1, &depthStencil_);
    // The renderer may already be gone when a texture is disposed of.
    if (Renderer::current()) Renderer::current()->invalidateState();
  }
  texture_.release();
  fbo_ = 0;
  depthStencil_ = 0;
}

// The context keeps no state of its own; these methods forward to the renderer, so changes made
// through it outlast the context object.
void RenderContext::setRenderToTexture(RenderTexture& t) { renderer_.setRenderToTexture(t); }
void RenderContext::setRenderToBackBuffer() { renderer_.setRenderToBackBuffer(); }
void RenderContext::clear(float r, float g, float b, float a) { renderer_.clearTarget(r, g, b, a); }
int RenderContext::stageWidth() const { return renderer_.stageWidth(); }
int RenderContext::stageHeight() const { return renderer_.stageHeight(); }
int RenderContext::frameDeltaMs() const { return renderer_.frameDeltaMs(); }
void RenderContext::invalidateState() { renderer_.invalidateState(); }

}  // namespace platform::render
