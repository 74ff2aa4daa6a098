#pragma once
// What the engine core calls of the drawing context and the scale listeners.
// It stands only until those are built: the graphics work (G, GLUtil,
// EngineScaleUpdateListener) deletes it, and the engine then calls those
// classes. The default (DefaultGraphics.cpp) draws nothing.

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
};

}  // namespace com::tessary::seams
