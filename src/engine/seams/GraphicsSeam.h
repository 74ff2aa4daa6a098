#pragma once
// What the engine core calls of graphics, effects, tweens and utilities: the
// drawing context, scale listeners, post-processing passes, the tween manager
// and the embedded text resources. The
// empty scene draws nothing and installs no pass; tweens and the embedded
// texts are the utilities' own.

#include <string>

#include "core/Dynamic.h"

namespace com::tessary {
class Engine;
}

namespace com::tessary::seams {

class GraphicsSeam {
 public:
  virtual ~GraphicsSeam() = default;

  // GLUtil.initialize.
  virtual void initialize() {}
  // A new drawing context G, or null.
  virtual core::Ref<core::Object> newG() { return nullptr; }
  // Draw steps 2 and 5: point g at the transition layer's drawing (cleared in
  // step 2 only), reset its style and, for step 5, call the scene's drawing
  // listeners.
  virtual void beginFrameDrawing(Engine& engine) { (void)engine; }
  virtual void drawScene(Engine& engine) { (void)engine; }
  // G.visitStringCache.
  virtual void visitStringCache() {}
  // g.scaleX, scaleY := scale; g.font := its default font at that scale.
  virtual void setDrawingScale(core::Object& g, double scale) { (void)g, (void)scale; }
  // Calls updateScale of every scale listener below the root, depth first.
  virtual void updateScaleListeners(core::Object& root) { (void)root; }
  // Post-processing passes.
  virtual void rebuild(core::Object& pass) { (void)pass; }
  virtual void capture(core::Object& pass) { (void)pass; }
  virtual void renderToBackBuffer() {}
  // The pass's basic shader's own pass (model) and the shader that runs
  // before it (multipassParent's model), each null when absent.
  virtual core::Ref<core::Object> shaderModel(core::Object& pass) { return (void)pass, nullptr; }
  virtual core::Ref<core::Object> parentModel(core::Object& pass) { return (void)pass, nullptr; }
  // Utils.getConfigText: the embedded text resource of a path, or null.
  virtual core::Dynamic getConfigText(const std::string& path);
  // TweenManager.update with whole milliseconds.
  virtual void updateTweens(int ms);
  // Static resets of the game reload: G (2nd), TweenManager (13th), Utils (14th).
  virtual void resetG() {}
  virtual void resetTweenManager();
  virtual void resetUtils();
};

}  // namespace com::tessary::seams
