#pragma once
// A texture with its own framebuffer, used as a frame target by
// post-processing passes (nearest filtering, clamp, no mipmaps). Owns the GL
// texture, framebuffer and (when asked for) its depth-stencil buffer.

#include "core/Object.h"
#include "core/Ref.h"
#include "platform/render/Texture.h"

namespace platform::render {

class RenderTexture : public core::Object {
  DD_OBJECT(RenderTexture)
 public:
  enum class Format { RGB, RGBA };
  struct Options {
    Format format = Format::RGBA;
    bool depthStencil = false;
  };

  // Null when there is no renderer or the framebuffer is incomplete.
  static core::Ref<RenderTexture> create(int w, int h, Options options);
  static core::Ref<RenderTexture> create(int w, int h) { return create(w, h, Options{}); }
  ~RenderTexture() override;

  unsigned glTexture() const { return texture_.id; }
  unsigned glFramebuffer() const { return fbo_; }
  int width() const { return texture_.width; }
  int height() const { return texture_.height; }
  bool hasDepthStencil() const { return depthStencil_ != 0; }
  void dispose();

 private:
  friend class Renderer;
  RenderTexture() = default;

  Texture texture_;
  unsigned fbo_ = 0;
  unsigned depthStencil_ = 0;
};

}  // namespace platform::render
