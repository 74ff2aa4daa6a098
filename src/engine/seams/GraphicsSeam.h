#pragma once
// What the engine core calls of the drawing context, the scale listeners and
// the post-processing passes. It stands only until those are built: the
// graphics work (G, GLUtil, EngineScaleUpdateListener) deletes the drawing
// members, the visual effects work (PostProcess) the pass members, and the
// engine then calls those classes. The default (DefaultGraphics.cpp) draws
// nothing and runs no pass.

#include "core/Ref.h"

class Universal;
namespace com::tessary {
class Engine;
}

namespace com::tessary::seams {

class GraphicsSeam {
 public:
  virtual ~GraphicsSeam() = default;

  // GLUtil.initialize.
  virtual void initialize() = 0;
  // A new drawing context G, or null.
  virtual core::Ref<core::Object> newG() = 0;
  // Point g at the transition layer's drawing (cleared at the start of the
  // frame only), reset its style and, for drawScene, call the scene's drawing
  // listeners.
  virtual void beginFrameDrawing(Engine& engine) = 0;
  virtual void drawScene(Engine& engine) = 0;
  // G.visitStringCache.
  virtual void visitStringCache() = 0;
  // g.scaleX, scaleY := scale; g.font := its default font at that scale.
  virtual void setDrawingScale(core::Object& g, double scale) = 0;
  // Calls updateScale of every scale listener below the root, depth first.
  virtual void updateScaleListeners(Universal& root) = 0;
  // G.resetStatics (2nd reset of the game reload).
  virtual void resetG() = 0;

  // Post-processing passes.
  virtual void rebuild(core::Object& pass) = 0;
  virtual void capture(core::Object& pass) = 0;
  virtual void renderToBackBuffer() = 0;
  // The pass's basic shader's own pass (model) and the shader that runs
  // before it (multipassParent's model), each null when absent.
  virtual core::Ref<core::Object> shaderModel(core::Object& pass) = 0;
  virtual core::Ref<core::Object> parentModel(core::Object& pass) = 0;
};

}  // namespace com::tessary::seams
