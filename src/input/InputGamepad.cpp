// Input's gamepads: following each connected pad, its axis, hat and button
// events as presses and releases of gamepad input identifiers, the bindings
// of identifiers to controls, and the saved gamepad maps.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/Function.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "input/Input.h"
#include "input/InputDetail.h"
#include "input/JoystickButton.h"
#include "platform/app/Joystick.h"
#include "utils/Utils.h"

namespace com::tessary {

using core::Dynamic;
using input_detail::controlNamed;
using input_detail::dispatch;
using input_detail::setGrowing;

namespace {

using Pad = platform::app::Joystick;

// The identifier texts of one device, made once per input, so that no event
// builds a text.
struct PadTexts {
  // Each list is indexed by button or axis number, and an entry stays null until its text is first
  // asked for.
  std::vector<Dynamic> button, plusAxis, minusAxis;
  Dynamic left, right, up, down;
};

// Keyed by device id and made on first use. A text depends on the id and index alone, so entries
// stay right when a pad leaves and another takes its id.
std::map<int, PadTexts>& texts() {
  static std::map<int, PadTexts> t;
  return t;
}

// Finds or builds one text, for example device 0, button 3 and ", " give "0, 3". The index must
// not be negative, since the cast would turn it into a huge size; the event handlers check it with
// validIndex first.
const Dynamic& textAt(std::vector<Dynamic>& list, int device, int index, const char* between) {
  if (static_cast<size_t>(index) >= list.size()) list.resize(static_cast<size_t>(index) + 1);
  Dynamic& t = list[static_cast<size_t>(index)];
  if (t.isNull()) t = Dynamic(std::to_string(device) + between + std::to_string(index));
  return t;
}

const Dynamic& buttonText(int device, int button) { return textAt(texts()[device].button, device, button, ", "); }

// A direction above 0 takes the plus text and every other value the minus text, so callers ask
// only for a deflected axis. Device 0, axis 1, direction -1 gives "0, -axis 1".
const Dynamic& axisText(int device, int axis, int direction) {
  PadTexts& t = texts()[device];
  return direction > 0 ? textAt(t.plusAxis, device, axis, ", +axis ") : textAt(t.minusAxis, device, axis, ", -axis ");
}

// The hat's identifier of one axis (0 horizontal, 1 vertical) and direction.
const Dynamic& hatText(int device, int axis, int direction) {
  PadTexts& t = texts()[device];
  // The slot is a reference, so the text built below stays in the device's entry for the next
  // event.
  Dynamic& slot = axis == 0 ? (direction < 0 ? t.left : t.right) : (direction < 0 ? t.up : t.down);
  if (slot.isNull()) {
    const char* word = axis == 0 ? (direction < 0 ? ", left hat" : ", right hat") : (direction < 0 ? ", up hat" : ", down hat");
    slot = Dynamic(std::to_string(device) + word);
  }
  return slot;
}

// The handlers Input registered on one pad.
struct PadRegistration {
  // Keeps the pad alive as long as the registration, which the plain pointers captured by the
  // handlers depend on.
  core::Ref<Pad> pad;
  platform::events::SignalId axis = 0, down = 0, up = 0, hat = 0, ball = 0, gone = 0;
  // Takes the handlers off the pad but keeps the reference to it. The ids belong to this pad
  // alone, so this must run before another pad is put in the same registration.
  void remove() {
    if (!pad) return;
    pad->onAxisMove.remove(axis);
    pad->onButtonDown.remove(down);
    pad->onButtonUp.remove(up);
    pad->onHatMove.remove(hat);
    pad->onTrackballMove.remove(ball);
    pad->onDisconnect.remove(gone);
    axis = down = up = hat = ball = gone = 0;
  }
};

// One registration per device id.
std::map<int, PadRegistration>& padRegistrations() {
  static std::map<int, PadRegistration> r;
  return r;
}

// The window system numbers a pad's axes and buttons in one byte; anything
// else comes from a script calling a handler by name. The state arrays grow to
// the index an event names, so a negative index (taken as a huge unsigned
// one) or a huge one would ask for memory without bound: such an event is
// dropped.
bool validIndex(int32_t index) { return index >= 0 && index <= 255; }

// The path of every press, real or by name: the control bound to the identifier is pressed first,
// then the engine's listeners get the identifier. They are called for an unbound identifier too.
void joyPressText(const Dynamic& id, double pressure) {
  // Holding the control here keeps it alive through the call even if its binding is replaced
  // meanwhile.
  Dynamic bound = Input::_joyControlMap->get(id.asString());
  Input::controlPressed(bound.as<Control>(), pressure);
  if (Engine* engine = Engine::engine.get()) {
    // A reference of its own keeps this list alive while it is being called, even if a listener
    // puts another list on the engine.
    const core::Ref<core::Array> list = engine->whenAnyGamepadPressedListeners;
    dispatch(list.get(), core::Args(&id, 1), DD_INPUT_POS("joyPress"));
  }
}

// The counterpart of joyPressText, with the same order: the control first, then the listeners.
void joyReleaseText(const Dynamic& id) {
  Dynamic bound = Input::_joyControlMap->get(id.asString());
  Input::controlReleased(bound.as<Control>());
  if (Engine* engine = Engine::engine.get()) {
    const core::Ref<core::Array> list = engine->whenAnyGamepadReleasedListeners;
    dispatch(list.get(), core::Args(&id, 1), DD_INPUT_POS("joyRelease"));
  }
}

const core::TracePos& connectionPos(int line) {
  static const core::TracePos pos{"Input", line, "com.tessary.Input", "onJoystickConnected"};
  return pos;
}

// A pad that goes away gives up every input it still holds, so that no
// control stays down; its bindings stay for when it comes back.
void onJoystickDisconnected(Pad& pad) {
  // The releases below run listeners, and the pad must last until the registration is compared at
  // the end.
  core::Ref<Pad> keep(&pad);
  core::trace("Disconnected Joystick: " + pad.name(), connectionPos(__LINE__));
  const int id = pad.id();
  // The flag is cleared before the release is announced, so a listener that looks at the state
  // finds the button up.
  if (auto buttons = Input::_joyButtonState->get(id).asRef<core::Array>()) {
    for (size_t i = 0; i < buttons->size(); ++i) {
      if (!(*buttons)[i].toBool()) continue;
      (*buttons)[i] = Dynamic(false);
      joyReleaseText(buttonText(id, static_cast<int>(i)));
    }
  }
  auto axes = Input::_joyAxisState->get(id).asRef<core::Array>();
  auto values = Input::_joyAxisPressure->get(id).asRef<core::Array>();
  if (axes) {
    for (size_t i = 0; i < axes->size(); ++i) {
      // The old direction is needed after the reset, because it decides whether the plus or the
      // minus identifier is released.
      const int32_t state = (*axes)[i].toInt();
      (*axes)[i] = Dynamic(0);
      if (values && i < values->size()) (*values)[i] = Dynamic(0.0);
      if (state != 0) joyReleaseText(axisText(id, static_cast<int>(i), state));
    }
  }
  // The two hat axes are released one by one, so a pad held up and left gives two releases.
  if (auto hat = Input::_joyHatState->get(id).asRef<core::Array>()) {
    for (int axis = 0; axis < 2; ++axis) {
      const int32_t state = hat->get(axis).toInt();
      setGrowing(*hat, axis, Dynamic(0), Dynamic(0));
      if (state != 0) joyReleaseText(hatText(id, axis, state));
    }
  }
  // Another pad may have connected under the same id and taken over the entry; its handlers must
  // stay, hence the comparison of the pads and not just of the ids.
  if (auto it = padRegistrations().find(id); it != padRegistrations().end() && it->second.pad.get() == &pad)
    it->second.remove();
}

}  // namespace

namespace input_detail {
void forgetGamepads() {
  // Clearing the map alone would leave the handlers on any pad that something else still holds.
  for (auto& [id, r] : padRegistrations()) r.remove();
  padRegistrations().clear();
}
}  // namespace input_detail

// Gives the device fresh state arrays and registers its handlers. Connecting again under a known
// id starts from nothing held, while the bindings in _joyControlMap are not touched.
void Input::onJoystickConnected(platform::app::Joystick* gamepad) {
  if (!gamepad) return;
  core::trace("Connected Joystick: " + gamepad->name(), connectionPos(__LINE__));
  const int id = gamepad->id();
  // A negative count would become a huge vector size, so it is raised to 0.
  const int axes = std::max(0, gamepad->numAxes());
  _joyAxisState->set(id, Dynamic(core::make<core::Array>(std::vector<Dynamic>(axes, Dynamic(0)))));
  _joyAxisPressure->set(id, Dynamic(core::make<core::Array>(std::vector<Dynamic>(axes, Dynamic(0.0)))));
  _joyHatState->set(id, Dynamic(core::make<core::Array>(std::vector<Dynamic>{Dynamic(0), Dynamic(0)})));
  // Starts empty because the button handlers grow it to the highest button seen.
  _joyButtonState->set(id, Dynamic(core::make<core::Array>()));

  // The handlers refer to the pad by a plain pointer: the registration holds
  // it, and a pad must not hold itself.
  PadRegistration& r = padRegistrations()[id];
  // Must come before the pad is replaced, since the stored ids belong to the old one. It also
  // keeps a pad that connects twice from being heard twice.
  r.remove();
  r.pad = core::Ref<Pad>(gamepad);
  Pad* pad = gamepad;
  r.axis = pad->onAxisMove.add([pad](int axis, double value) { onJoyAxisMove(pad, axis, value); });
  r.down = pad->onButtonDown.add([pad](int button) { onJoyButtonDown(pad, button); });
  r.up = pad->onButtonUp.add([pad](int button) { onJoyButtonUp(pad, button); });
  r.hat = pad->onHatMove.add([pad](int hat, int position) { onJoyHatMove(pad, hat, position); });
  r.ball = pad->onTrackballMove.add([](int, double, double) {});
  r.gone = pad->onDisconnect.add([pad] { onJoystickDisconnected(*pad); });
}

// Turns an analog axis into presses of two identifiers. With a dead zone of 0.12, a move from 0 to
// 0.5 presses "+axis" with pressure 0.5, a jump to -0.3 releases it and presses "-axis" with 0.3,
// and 0.05 releases that.
void Input::onJoyAxisMove(platform::app::Joystick* gamepad, int32_t axis, double value) {
  if (!gamepad || !validIndex(axis)) return;
  const int id = gamepad->id();
  auto states = _joyAxisState->get(id).asRef<core::Array>();
  auto values = _joyAxisPressure->get(id).asRef<core::Array>();
  if (!states || !values) return;  // never connected
  const double s = _joySensitivity;
  const int32_t old = states->get(axis).toInt();
  // Both comparisons are strict, so a value exactly on the dead zone counts as centred.
  const int32_t now = value < -s ? -1 : (value > s ? 1 : 0);
  // Within the same direction no press is repeated; only the bound control's pressure follows the
  // stick.
  if (now == old) {
    if (now != 0) {
      Dynamic bound = _joyControlMap->get(axisText(id, axis, now).asString());
      if (auto* c = bound.as<Control>()) c->pressure = std::abs(value);
    }
  } else {
    // The old side is released before the new one is pressed, so a control bound to both sides
    // ends up down.
    if (old == 1 || old == -1) joyReleaseText(axisText(id, axis, old));
    if (now != 0) joyPressText(axisText(id, axis, now), std::abs(value));
  }
  // Stored after the calls above, so what they run still reads the former state. The raw value is
  // kept even inside the dead zone.
  setGrowing(*states, axis, Dynamic(now), Dynamic(0));
  setGrowing(*values, axis, Dynamic(value), Dynamic(0.0));
}

// The position is a set of bits: 1 up, 2 right, 4 down, 8 left. Position 9 is up and left, giving
// -1 on both axes. The hat number is ignored, so all hats of a device share one state.
void Input::onJoyHatMove(platform::app::Joystick* gamepad, int32_t, int32_t position) {
  if (!gamepad) return;
  const int id = gamepad->id();
  auto hat = _joyHatState->get(id).asRef<core::Array>();
  if (!hat) return;
  const int32_t oldX = hat->get(0).toInt(), oldY = hat->get(1).toInt();
  const int32_t newX = (position & 8) ? -1 : ((position & 2) ? 1 : 0);
  const int32_t newY = (position & 1) ? -1 : ((position & 4) ? 1 : 0);
  // Each axis is compared by itself: going from up (1) to up and right (3) presses only right, and
  // up stays held without a new press.
  if (newX != oldX) {
    if (oldX != 0) joyReleaseText(hatText(id, 0, oldX));
    if (newX != 0) joyPressText(hatText(id, 0, newX), 1.0);
  }
  if (newY != oldY) {
    if (oldY != 0) joyReleaseText(hatText(id, 1, oldY));
    if (newY != 0) joyPressText(hatText(id, 1, newY), 1.0);
  }
  setGrowing(*hat, 0, Dynamic(newX), Dynamic(0));
  setGrowing(*hat, 1, Dynamic(newY), Dynamic(0));
}

void Input::onJoyButtonDown(platform::app::Joystick* gamepad, int32_t button) {
  if (!gamepad || !validIndex(button)) return;
  const int id = gamepad->id();
  auto buttons = _joyButtonState->get(id).asRef<core::Array>();
  if (!buttons) return;
  // The flag is set before the press is announced, so the control and the listeners already find
  // the button held.
  setGrowing(*buttons, button, Dynamic(true), Dynamic(false));
  joyPressText(buttonText(id, button), 1.0);
}

void Input::onJoyButtonUp(platform::app::Joystick* gamepad, int32_t button) {
  if (!gamepad || !validIndex(button)) return;
  const int id = gamepad->id();
  auto buttons = _joyButtonState->get(id).asRef<core::Array>();
  if (!buttons) return;
  // Growing here too covers a release of a button whose press was never seen.
  setGrowing(*buttons, button, Dynamic(false), Dynamic(false));
  joyReleaseText(buttonText(id, button));
}

// Works on the identifier only: the held state of the device's inputs is not changed.
void Input::joyPress(const std::string& id, double pressure) { joyPressText(Dynamic(id), pressure); }

void Input::joyRelease(const std::string& id) { joyReleaseText(Dynamic(id)); }

// ---- bindings ----

void Input::mapJoystickButton(const std::string& id, const std::string& name) {
  core::Ref<Control> target(controlNamed(name));
  if (!target) return;
  core::Ref<JoystickButton> button = JoystickButton::fromID(id);
  // An identifier is bound to at most one control, so the previous one gives the button up and is
  // recomputed before the new one takes it.
  if (auto previous = _joyControlMap->get(id).asRef<Control>()) {
    if (previous->buttons) previous->buttons->remove(Dynamic(button));
    controlStateUpdated(previous.get());
  }
  if (target->buttons) target->buttons->push(Dynamic(button));
  // Recomputing lets an input that is already held act on its new control without waiting for
  // another event.
  controlStateUpdated(target.get());
  _joyControlMap->set(id, Dynamic(target));
}

void Input::unmapJoystickButton(const std::string& id) {
  core::Ref<JoystickButton> button = JoystickButton::fromID(id);
  if (auto bound = _joyControlMap->get(id).asRef<Control>()) {
    if (bound->buttons) bound->buttons->remove(Dynamic(button));
    // Without the button the control may have nothing left that holds it down, so its state is
    // worked out again.
    controlStateUpdated(bound.get());
  }
  _joyControlMap->remove(id);
}

void Input::clearJoystickConfig() {
  // A control that a gamepad input held is recomputed: it stays down only
  // while a key holds it.
  std::vector<core::Ref<Control>> bound;
  for (auto& [name, value] : *_controlMap) {
    auto* c = value.as<Control>();
    if (!c) continue;
    // Only controls that had a gamepad input are noted; the references keep them alive until they
    // are recomputed.
    if (c->buttons && !c->buttons->empty()) bound.emplace_back(c);
    c->buttons = core::make<core::Array>();
  }
  _joyControlMap = core::make<core::StringMap>();
  _joySensitivity = 0.12;
  // Done last, when the button lists, the identifier map and the dead zone are all reset, so no
  // result rests on a binding that is about to go.
  for (const auto& c : bound) controlStateUpdated(c.get());
}

// ---- saved maps ----

void Input::saveJoystickConfig(const std::string& name) {
  // Stores control names, not controls, so that loading can look each name up among the controls
  // defined at that time.
  auto bindings = core::make<core::StringMap>();
  for (auto& [id, value] : *_joyControlMap)
    if (auto* c = value.as<Control>()) bindings->set(id, Dynamic(c->name));
  auto saved = core::make<core::StringMap>();
  saved->set("_joyControlMap", Dynamic(bindings));
  saved->set("_joySensitivity", Dynamic(_joySensitivity));
  utils::Utils::saveMap(saved, "_jc-" + name, nullptr);
}

void Input::loadJoystickConfig(const std::string& name) {
  // Clearing first means that a map that turns out empty leaves no gamepad bindings and the dead
  // zone at 0.12.
  clearJoystickConfig();
  auto loaded = core::make<core::StringMap>();
  // The function shares ownership of the map, so the map lasts until loading has finished, however
  // late that is.
  auto done = core::Function::make([loaded](core::Args) {
    if (loaded->size() == 0) return Dynamic();
    // Entries that are not a text naming a defined control are skipped.
    if (auto* bindings = loaded->get("_joyControlMap").as<core::StringMap>()) {
      for (auto& [id, value] : *bindings) {
        if (!value.isString()) continue;
        core::Ref<Control> c(controlNamed(value.asString()));
        if (!c) continue;
        _joyControlMap->set(id, Dynamic(c));
        if (c->buttons) c->buttons->push(Dynamic(JoystickButton::fromID(id)));
      }
    }
    const Dynamic sensitivity = loaded->get("_joySensitivity");
    // A loaded map with no number here sets the dead zone to 0, so the slightest deflection
    // counts.
    _joySensitivity = sensitivity.isNumber() ? sensitivity.toFloat() : 0.0;
    return Dynamic();
  });
  utils::Utils::loadMap(loaded, "_jc-" + name, done);
}

}  // namespace com::tessary
