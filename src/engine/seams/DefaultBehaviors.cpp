// The timed tasks before the behaviours work: every task done.
#include "engine/seams/Seams.h"

namespace com::tessary::seams {

namespace {
class DefaultBehaviors final : public BehaviorSeam {
 public:
  bool taskDone(core::Object&) override { return true; }
  void taskUpdate(core::Object&, double) override {}
};
}  // namespace

BehaviorSeam& defaultBehaviors() {
  static DefaultBehaviors seam;
  return seam;
}

}  // namespace com::tessary::seams
