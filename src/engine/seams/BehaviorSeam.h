#pragma once
// What the engine core calls of the behaviours and scripting interface:
// Script's engine and mouse statics, and the timed tasks. The empty scene has
// no task, so the task defaults report every task done.

#include "core/Object.h"

namespace com::tessary {
class Engine;
}

namespace com::tessary::seams {

class BehaviorSeam {
 public:
  virtual ~BehaviorSeam() = default;

  virtual void setScriptEngine(Engine* engine) { (void)engine; }
  // Script.mpx, mpy / mrx, mry.
  virtual void setMousePressedAt(int x, int y) { (void)x, (void)y; }
  virtual void setMouseReleasedAt(int x, int y) { (void)x, (void)y; }
  // TimedTask.done and update.
  virtual bool taskDone(core::Object& task) { return (void)task, true; }
  virtual void taskUpdate(core::Object& task, double ms) { (void)task, (void)ms; }
  // Script.resetStatics (1st reset of the game reload).
  virtual void resetScript() {}
};

}  // namespace com::tessary::seams
