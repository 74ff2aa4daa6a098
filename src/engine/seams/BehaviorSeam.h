#pragma once
// What the engine core calls of the behaviours and scripting interface:
// Script's engine and mouse statics, and the timed tasks. It stands only until
// the behaviours work builds Script and TimedTask; that work deletes it and
// the engine calls those classes. The default (DefaultBehaviors.cpp) has no
// script and reports every task done.

#include "core/Object.h"

namespace com::tessary {
class Engine;
}

namespace com::tessary::seams {

class BehaviorSeam {
 public:
  virtual ~BehaviorSeam() = default;

  virtual void setScriptEngine(Engine* engine) = 0;
  // Script.mpx, mpy / mrx, mry.
  virtual void setMousePressedAt(int x, int y) = 0;
  virtual void setMouseReleasedAt(int x, int y) = 0;
  // TimedTask.done and update.
  virtual bool taskDone(core::Object& task) = 0;
  virtual void taskUpdate(core::Object& task, double ms) = 0;
  // Script.resetStatics (1st reset of the game reload).
  virtual void resetScript() = 0;
};

}  // namespace com::tessary::seams
