/*
 * Keeps the graphics implementation in use and lets callers exchange it, falling back to the
 * default.
 */
#include "engine/seams/Seams.h"

namespace com::tessary::seams {

namespace {
template <class S>
struct Slot {
  S* fallback;
  S* current;
  explicit Slot(S& f) : fallback(&f), current(&f) {}
  S& get() { return *current; }
  // Returns null if the default was current, so handing the result back to install restores the
  // earlier state either way.
  S* swap(S* next) {
    S* prev = current == fallback ? nullptr : current;
    current = next ? next : fallback;
    return prev;
  }
};

Slot<GraphicsSeam>& graphicsSlot() {
  static Slot<GraphicsSeam> s(defaultGraphics());
  return s;
}
}  // namespace

GraphicsSeam& graphics() { return graphicsSlot().get(); }

GraphicsSeam* install(GraphicsSeam* s) { return graphicsSlot().swap(s); }

}  // namespace com::tessary::seams
