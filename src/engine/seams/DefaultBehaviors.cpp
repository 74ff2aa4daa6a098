// The scripting side before the behaviours work: no script to tell, and every
// task done.
#include "engine/seams/Seams.h"

namespace com::tessary::seams {

namespace {
class DefaultBehaviors final : public BehaviorSeam {
 public:
  void setScriptEngine(Engine*) override {}
  void setMousePressedAt(int, int) override {}
  void setMouseReleasedAt(int, int) override {}
  bool taskDone(core::Object&) override { return true; }
  void taskUpdate(core::Object&, double) override {}
  void resetScript() override {}
};
}  // namespace

BehaviorSeam& defaultBehaviors() {
  static DefaultBehaviors seam;
  return seam;
}

}  // namespace com::tessary::seams
