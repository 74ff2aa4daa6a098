#pragma once
// A gamepad as a raw SDL joystick: axes, buttons, hats and trackballs, with
// one signal per kind of change. The registry of connected devices is
// static; a device gets the lowest free slot number as its id. Owns its SDL
// joystick handle.

#include <SDL.h>

#include <map>
#include <string>

#include "core/Object.h"
#include "core/Ref.h"
#include "platform/events/Signal.h"

namespace platform::app {

class Joystick : public core::Object {
  DD_OBJECT(Joystick)
 public:
  ~Joystick() override;

  static const std::map<int, core::Ref<Joystick>>& devices();
  static events::Signal<core::Ref<Joystick>>& onConnect();

  int id() const { return id_; }
  const std::string& name() const { return name_; }
  int numAxes() const { return numAxes_; }
  int numButtons() const { return numButtons_; }
  int numHats() const { return numHats_; }
  int numTrackballs() const { return numBalls_; }
  bool connected() const { return connected_; }

  events::Signal<int, double> onAxisMove;  // value in [-1, 1]
  events::Signal<int> onButtonDown, onButtonUp;
  events::Signal<int, int> onHatMove;  // bits: up 1, right 2, down 4, left 8
  events::Signal<int, double, double> onTrackballMove;
  events::Signal<> onDisconnect;
  void removeAllHandlers();

  // Application hooks: open every device present (without announcing them),
  // route SDL joystick events, close everything at shutdown.
  static void openAll();
  static void handleEvent(const SDL_Event& e);
  static void closeAll();

 private:
  Joystick() = default;
  static core::Ref<Joystick> open(int deviceIndex);
  static Joystick* byInstance(SDL_JoystickID instance);

  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID instance_ = -1;
  int id_ = 0;
  std::string name_;
  int numAxes_ = 0, numButtons_ = 0, numHats_ = 0, numBalls_ = 0;
  bool connected_ = true;
};

}  // namespace platform::app
