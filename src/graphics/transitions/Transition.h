#pragma once
// Base of every scene transition, and itself the plain transition: it has a
// duration, draws nothing and never starts by itself. A duration of exactly 0
// makes it active and complete from construction; the engine uses such plain
// transitions for a switch without effects. Kinds override start, cleanup,
// update and draw, and own the display objects they put on the transition layer.

#include <string>

#include "core/Dynamic.h"
#include "core/Object.h"

namespace com::tessary::graphics::transitions {

class Transition : public core::Object {
  DD_OBJECT(Transition)
 public:
  explicit Transition(double duration);

  double duration = 0;
  core::Dynamic direction;  // IN, OUT or null
  bool active = false;
  bool complete = false;

  static inline const std::string IN = "in";
  static inline const std::string OUT = "out";
  static inline const std::string THROUGH = "through";

  virtual void start() {}
  virtual void cleanup() {}
  // elapsed: the engine's step length in milliseconds.
  virtual void update(double elapsed) { (void)elapsed; }
  // graphics: a drawing surface or null; the engine always passes null.
  virtual void draw(core::Object* graphics) { (void)graphics; }

  void reset() { complete = false; }
  void stop() { complete = true; }
  void deactivate() { active = false; }
  bool isActive() const { return active; }
  bool isComplete() const { return complete; }
  double getDuration() const { return duration; }

 protected:
  Transition() = default;  // by-name empty instances
};

}  // namespace com::tessary::graphics::transitions
