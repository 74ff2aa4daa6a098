// The input a game has before the input work: no control, the mouse at 0, 0
// and never pressed.
#include "engine/seams/Seams.h"

namespace com::tessary::seams {

namespace {
class DefaultInput final : public InputSeam {
 public:
  void loadInputConfig() override {}
  void enable() override {}
  void define(const std::string&, const core::Ref<core::Array>&) override {}
  void update() override {}
  double mouseX() override { return 0; }
  double mouseY() override { return 0; }
  bool mousePressed() override { return false; }
  bool mouseReleased() override { return false; }
  bool mouseDown() override { return false; }
  bool pressed(const std::string&) override { return false; }
  bool released(const std::string&) override { return false; }
  void resetJoystick() override {}
  void resetInput() override {}
};
}  // namespace

InputSeam& defaultInput() {
  static DefaultInput seam;
  return seam;
}

}  // namespace com::tessary::seams
