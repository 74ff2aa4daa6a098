// Drawing before the graphics work: no drawing context and no scale listener.
#include "engine/seams/Seams.h"

namespace com::tessary::seams {

namespace {
class DefaultGraphics final : public GraphicsSeam {
 public:
  void initialize() override {}
  core::Ref<core::Object> newG() override { return nullptr; }
  void beginFrameDrawing(Engine&) override {}
  void drawScene(Engine&) override {}
  void visitStringCache() override {}
  void setDrawingScale(core::Object&, double) override {}
  void updateScaleListeners(Universal&) override {}
  void resetG() override {}
};
}  // namespace

GraphicsSeam& defaultGraphics() {
  static DefaultGraphics seam;
  return seam;
}

}  // namespace com::tessary::seams
