#pragma once
// What the engine core calls of the input subsystem: the named controls, the
// mouse state and the per-step bookkeeping. It stands only until the input
// work builds the controls; that work deletes it and the engine calls Input.
// The default (DefaultInput.cpp) knows no control and a mouse at 0, 0 that is
// never pressed.

#include <string>

#include "core/Array.h"

namespace com::tessary::seams {

class InputSeam {
 public:
  virtual ~InputSeam() = default;

  // Builds the named controls from Config::keys.
  virtual void loadInputConfig() = 0;
  // Installs the input listeners (once).
  virtual void enable() = 0;
  // Binds a control name to key codes.
  virtual void define(const std::string& control, const core::Ref<core::Array>& keyCodes) = 0;
  // Ends the step's pressed and released states.
  virtual void update() = 0;

  virtual double mouseX() = 0;
  virtual double mouseY() = 0;
  virtual bool mousePressed() = 0;
  virtual bool mouseReleased() = 0;
  virtual bool mouseDown() = 0;
  virtual bool pressed(const std::string& control) = 0;
  virtual bool released(const std::string& control) = 0;

  // Static resets of the game reload: Joystick (6th) and Input (16th).
  virtual void resetJoystick() = 0;
  virtual void resetInput() = 0;
};

}  // namespace com::tessary::seams
