#pragma once
// What the engine core calls of the input subsystem (controls, mouse state and
// the per-step bookkeeping). The default is the empty scene's input: no
// controls, the mouse at 0, 0 and never pressed. The input work implements it.

#include <string>

#include "core/Array.h"

namespace com::tessary::seams {

class InputSeam {
 public:
  virtual ~InputSeam() = default;

  // Builds the named controls from Config::keys.
  virtual void loadInputConfig() {}
  // Installs the input listeners (once).
  virtual void enable() {}
  // Binds a control name to key codes.
  virtual void define(const std::string& control, const core::Ref<core::Array>& keyCodes) {
    (void)control;
    (void)keyCodes;
  }
  // Ends the step's pressed and released states.
  virtual void update() {}

  virtual double mouseX() { return 0; }
  virtual double mouseY() { return 0; }
  virtual bool mousePressed() { return false; }
  virtual bool mouseReleased() { return false; }
  virtual bool mouseDown() { return false; }
  virtual bool pressed(const std::string& control) { return (void)control, false; }
  virtual bool released(const std::string& control) { return (void)control, false; }

  // Static resets of the game reload: Joystick (6th) and Input (16th).
  virtual void resetJoystick() {}
  virtual void resetInput() {}
};

}  // namespace com::tessary::seams
