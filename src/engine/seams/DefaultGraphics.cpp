// Drawing before the graphics and effects work: no drawing context, no scale
// listener and no pass.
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
  void rebuild(core::Object&) override {}
  void capture(core::Object&) override {}
  void renderToBackBuffer() override {}
  core::Ref<core::Object> shaderModel(core::Object&) override { return nullptr; }
  core::Ref<core::Object> parentModel(core::Object&) override { return nullptr; }
};
}  // namespace

GraphicsSeam& defaultGraphics() {
  static DefaultGraphics seam;
  return seam;
}

}  // namespace com::tessary::seams
