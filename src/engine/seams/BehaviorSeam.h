#pragma once
// What the engine core calls of the timed tasks: TimedTask's done flag and
// update. It stands only until the behaviours work builds TimedTask; that work
// deletes it and the engine calls the class. The default (DefaultBehaviors.cpp)
// reports every task done.

#include "core/Object.h"

namespace com::tessary::seams {

class BehaviorSeam {
 public:
  virtual ~BehaviorSeam() = default;

  // TimedTask.done and update.
  virtual bool taskDone(core::Object& task) = 0;
  virtual void taskUpdate(core::Object& task, double ms) = 0;
};

}  // namespace com::tessary::seams
