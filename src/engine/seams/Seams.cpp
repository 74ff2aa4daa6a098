#include "engine/seams/Seams.h"

namespace com::tessary::seams {

namespace {
template <class S>
struct Slot {
  S* fallback;
  S* current;
  explicit Slot(S& f) : fallback(&f), current(&f) {}
  S& get() { return *current; }
  S* swap(S* next) {
    S* prev = current == fallback ? nullptr : current;
    current = next ? next : fallback;
    return prev;
  }
};

Slot<SceneDisplaySeam>& sceneDisplaySlot() {
  static Slot<SceneDisplaySeam> s(emptyScene());
  return s;
}
Slot<BehaviorSeam>& behaviorSlot() {
  static Slot<BehaviorSeam> s(defaultBehaviors());
  return s;
}
Slot<GraphicsSeam>& graphicsSlot() {
  static Slot<GraphicsSeam> s(defaultGraphics());
  return s;
}
}  // namespace

SceneDisplaySeam& sceneDisplay() { return sceneDisplaySlot().get(); }
BehaviorSeam& behaviors() { return behaviorSlot().get(); }
GraphicsSeam& graphics() { return graphicsSlot().get(); }

SceneDisplaySeam* install(SceneDisplaySeam* s) { return sceneDisplaySlot().swap(s); }
BehaviorSeam* install(BehaviorSeam* s) { return behaviorSlot().swap(s); }
GraphicsSeam* install(GraphicsSeam* s) { return graphicsSlot().swap(s); }

}  // namespace com::tessary::seams
