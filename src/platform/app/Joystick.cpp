/*
 * Opens SDL joysticks, keeps them in a registry and forwards SDL's joystick events to the signals
 * of the device concerned. The registry is keyed by slot number, while SDL names devices by
 * instance id, so events are matched by searching for the instance. Devices found at start are
 * opened silently; later ones are announced through the connect signal. Disconnecting removes the
 * registry entry, but the object lives on while others hold references to it.
 */
#include "platform/app/Joystick.h"

#include <algorithm>

#include "core/Class.h"
#include "core/ClassBuilder.h"

namespace platform::app {

DD_DEFINE_CLASS(Joystick, "platform.app.Joystick")
void Joystick::registerClass() {
  core::ClassBuilder<Joystick>(staticClass())
      .computed("id", &Joystick::id)
      .computed("name", &Joystick::name)
      .computed("numAxes", &Joystick::numAxes)
      .computed("numButtons", &Joystick::numButtons)
      .computed("numHats", &Joystick::numHats)
      .computed("connected", &Joystick::connected);
}

namespace {
// A static inside the function is created on first use, so it does not depend on the order in
// which other statics are set up.
std::map<int, core::Ref<Joystick>>& registry() {
  static std::map<int, core::Ref<Joystick>> r;
  return r;
}
}  // namespace

const std::map<int, core::Ref<Joystick>>& Joystick::devices() { return registry(); }

events::Signal<core::Ref<Joystick>>& Joystick::onConnect() {
  static events::Signal<core::Ref<Joystick>> s;
  return s;
}

Joystick::~Joystick() {
  // A reference may outlive SDL's shutdown; the handle is closed only while the joystick subsystem
  // is still running.
  if (joystick_ && SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickClose(joystick_);
}

void Joystick::removeAllHandlers() {
  onAxisMove.removeAll();
  onButtonDown.removeAll();
  onButtonUp.removeAll();
  onHatMove.removeAll();
  onTrackballMove.removeAll();
  onDisconnect.removeAll();
}

// Gives a borrowed pointer, or null for a device that is not registered, whose events are then
// ignored.
Joystick* Joystick::byInstance(SDL_JoystickID instance) {
  for (auto& [id, j] : registry())
    if (j->instance_ == instance) return j.get();
  return nullptr;
}

core::Ref<Joystick> Joystick::open(int deviceIndex) {
  SDL_JoystickID inst = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // Refuses an invalid index and a device already registered, so one device never takes two slots.
  if (inst < 0 || byInstance(inst)) return nullptr;
  SDL_Joystick* js = SDL_JoystickOpen(deviceIndex);
  if (!js) return nullptr;
  core::Ref<Joystick> j(new Joystick());
  j->joystick_ = js;
  j->instance_ = SDL_JoystickInstanceID(js);
  const char* n = SDL_JoystickName(js);
  // SDL may have no name for a device and return null, which a std::string cannot be built from.
  j->name_ = n ? n : "";
  j->numAxes_ = SDL_JoystickNumAxes(js);
  j->numButtons_ = SDL_JoystickNumButtons(js);
  j->numHats_ = SDL_JoystickNumHats(js);
  j->numBalls_ = SDL_JoystickNumBalls(js);
  // With slots 0 and 2 taken, the new device gets 1, so a number freed by unplugging is used
  // again.
  int slot = 0;
  while (registry().count(slot)) ++slot;
  j->id_ = slot;
  registry()[slot] = j;
  return j;
}

void Joystick::openAll() {
  for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) open(i);
}

// Handles close as the last references go, so this has to run before SDL_Quit.
void Joystick::closeAll() { registry().clear(); }

void Joystick::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    // For this event SDL puts a device index in "which"; in the other joystick events it is the
    // instance id.
    case SDL_JOYDEVICEADDED: {
      // Devices already open (listed at start) are not announced again.
      if (auto j = open(e.jdevice.which)) onConnect().dispatch(j);
      break;
    }
    case SDL_JOYDEVICEREMOVED: {
      if (Joystick* j = byInstance(e.jdevice.which)) {
        // The registry may hold the last reference. This one keeps the object alive through the
        // erase and the signal, whose listeners already see it as disconnected and unlisted.
        core::Ref<Joystick> keep(j);
        j->connected_ = false;
        registry().erase(j->id_);
        j->onDisconnect.dispatch();
      }
      break;
    }
    // SDL's axis range is -32768 to 32767. Dividing by 32767 puts the lowest value just below -1,
    // which the clamp corrects.
    case SDL_JOYAXISMOTION:
      if (Joystick* j = byInstance(e.jaxis.which))
        j->onAxisMove.dispatch(e.jaxis.axis, std::clamp(e.jaxis.value / 32767.0, -1.0, 1.0));
      break;
    case SDL_JOYBUTTONDOWN:
      if (Joystick* j = byInstance(e.jbutton.which)) j->onButtonDown.dispatch(e.jbutton.button);
      break;
    case SDL_JOYBUTTONUP:
      if (Joystick* j = byInstance(e.jbutton.which)) j->onButtonUp.dispatch(e.jbutton.button);
      break;
    case SDL_JOYHATMOTION:
      if (Joystick* j = byInstance(e.jhat.which)) {
        int v = e.jhat.value;
        // Diagonals set two bits: up and right together give 1 + 2 = 3, and a centred hat gives 0.
        int bits = ((v & SDL_HAT_UP) ? 1 : 0) | ((v & SDL_HAT_RIGHT) ? 2 : 0) | ((v & SDL_HAT_DOWN) ? 4 : 0) |
                   ((v & SDL_HAT_LEFT) ? 8 : 0);
        j->onHatMove.dispatch(e.jhat.hat, bits);
      }
      break;
    case SDL_JOYBALLMOTION:
      if (Joystick* j = byInstance(e.jball.which)) j->onTrackballMove.dispatch(e.jball.ball, e.jball.xrel, e.jball.yrel);
      break;
    default: break;
  }
}

}  // namespace platform::app
