#pragma once
// What a render hook (a custom display object's render()) may use: the GL
// table, frame-target switching, clearing and the frame's figures. Refers to
// the renderer; made by it for each hook call.

#include "platform/render/GL.h"

namespace platform::render {

class Renderer;
class RenderTexture;

class RenderContext {
 public:
  explicit RenderContext(Renderer& r) : renderer_(r) {}

  Renderer& renderer() const { return renderer_; }
  GL& gl() const { return render::gl(); }
  void setRenderToTexture(RenderTexture& target);
  void setRenderToBackBuffer();
  // Clears colour, depth and stencil of the current target.
  void clear(float r, float g, float b, float a);
  int stageWidth() const;
  int stageHeight() const;
  int frameDeltaMs() const;
  bool isDesktopGL() const { return true; }
  // Tells the renderer that GL state was changed (also done after each hook).
  void invalidateState();

 private:
  Renderer& renderer_;
};

}  // namespace platform::render
