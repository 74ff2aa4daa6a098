// Controls and their state, the keyboard, mouse, touch and swipe handlers,
// the configured controls and the life cycle (enable, update, resetStatics).
// The gamepads are in InputGamepad.cpp.
#include "input/Input.h"

#include <cmath>
#include <vector>

#include "core/ClassBuilder.h"
#include "core/ListenerList.h"
#include "core/Reflect.h"
#include "engine/Config.h"
#include "engine/Engine.h"
#include "engine/Universal.h"
#include "input/Control.h"
#include "input/InputDetail.h"
#include "input/JoystickButton.h"
#include "input/Key.h"
#include "input/KeyboardEvent.h"
#include "input/TouchEvent.h"
#include "platform/app/Accelerometer.h"
#include "platform/app/Joystick.h"
#include "platform/app/Multitouch.h"
#include "platform/display/Stage.h"
#include "platform/events/EventNames.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/SwipeEvent.h"
#include "platform/events/SwipeRecognizer.h"
#include "platform/events/TouchEvent.h"

namespace com::tessary {

using core::Dynamic;

// In logical screen units. update derives both from the stage's mouse position, so they change
// once per update and not with each mouse event.
double Input::mouseX = 0;
double Input::mouseY = 0;
bool Input::mouseWheel = false;
// The latest wheel event's delta: a second event before the next update replaces it, and update
// sets it back to 0.
int32_t Input::mouseWheelDelta = 0;
// Each mouse button has three flags: down lasts as long as the button is held, while pressed and
// released mark a change and stay set until the next update.
bool Input::mouseDown = false;
bool Input::mousePressed = false;
bool Input::mouseReleased = false;
bool Input::rightMouseDown = false;
bool Input::rightMousePressed = false;
bool Input::rightMouseReleased = false;
bool Input::middleMouseDown = false;
bool Input::middleMousePressed = false;
bool Input::middleMouseReleased = false;
double Input::accelX = 0;
double Input::accelY = 0;
double Input::accelZ = 0;
// Touch point id as text to that touch's latest event object, so point 3 is under "3". Null until
// enable finds touch support, hence the null checks in the touch handlers.
core::Ref<core::StringMap> Input::multiTouchPoints;
int32_t Input::numTouches = 0;
// Set by update from _swipeDirection; true for one step, until the next update clears them.
bool Input::swipedUp = false;
bool Input::swipedDown = false;
bool Input::swipedLeft = false;
bool Input::swipedRight = false;
bool Input::_enabled = false;
// Owned here: enable creates it when the engine has a root, resetStatics deletes it.
platform::events::SwipeRecognizer* Input::_gestureAgent = nullptr;
// The swipe waiting for the next update: 0 left, 1 right, 2 up, 3 down, -1 none.
int32_t Input::_swipeDirection = 0;
double Input::_joySensitivity = 0.12;
// The four gamepad tables map a device to an array indexed by hat, axis or button number. Hats and
// axes hold a direction code to compare with a binding's direction; _joyAxisPressure holds the
// axis readings. A device without an entry in _joyButtonState counts as not connected.
core::Ref<core::IntMap> Input::_joyHatState = core::make<core::IntMap>();
core::Ref<core::IntMap> Input::_joyAxisState = core::make<core::IntMap>();
core::Ref<core::IntMap> Input::_joyAxisPressure = core::make<core::IntMap>();
core::Ref<core::IntMap> Input::_joyButtonState = core::make<core::IntMap>();
// Held flags indexed by key code. A code past the end of the array means that the key is up.
core::Ref<core::Array> Input::_key = core::make<core::Array>();
// Controls whose pressed or released flag was set since the last update. One that went down and up
// within a step is listed twice, which just clears its flags twice.
core::Ref<core::Array> Input::_controlsToReset = core::make<core::Array>();
core::Ref<core::StringMap> Input::_controlMap = core::make<core::StringMap>();
// Key code to the one control it drives. Two configured controls can list the same key, so this
// table, not the key lists, decides who receives the key's events.
core::Ref<core::IntMap> Input::_keyControlMap = core::make<core::IntMap>();
core::Ref<core::StringMap> Input::_joyControlMap = core::make<core::StringMap>();


using input_detail::controlNamed;
using input_detail::dispatch;
using input_detail::removeFirst;
using input_detail::setGrowing;

namespace {

// The registrations enable made, for their removal by resetStatics.
struct Registrations {
  // Stage and root are held here instead of being read from Engine again, so that removal reaches
  // the very objects the listeners were added to.
  core::Ref<platform::display::Stage> stage;
  std::vector<platform::events::ListenerId> stageIds;
  core::Ref<platform::display::DisplayObject> root;
  platform::events::ListenerId swipe = 0;
  platform::events::SignalId connect = 0;
};
Registrations& registrations() {
  static Registrations r;
  return r;
}

bool keyHeld(int32_t code) {
  return code >= 0 && static_cast<size_t>(code) < Input::_key->size() && (*Input::_key)[code].toBool();
}

// The key event object handed to the any-key listeners: one is reused while
// nobody else holds it.
Dynamic keyEventObject(const platform::events::KeyboardEvent& e) {
  // A count of 1 means that this variable alone holds the object. A higher count means somebody
  // kept the last event, and refilling it would change it under them, so a new object takes its
  // place.
  static core::Ref<input::KeyboardEvent> scratch;
  if (!scratch || scratch->refCount() > 1) scratch = core::make<input::KeyboardEvent>();
  scratch->copyFrom(e);
  return Dynamic(scratch);
}

// Works like keyEventObject. The touch handlers store the object in multiTouchPoints, which raises
// its count, so the next touch event gets an object of its own and two fingers do not share one in
// the map.
Dynamic touchEventObject(const platform::events::TouchEvent& e) {
  static core::Ref<input::TouchEvent> scratch;
  if (!scratch || scratch->refCount() > 1) scratch = core::make<input::TouchEvent>();
  scratch->copyFrom(e);
  return Dynamic(scratch);
}

// The key listeners of a control that changed after the step's key poll.
void firePolledListeners(Control& control, bool pressed, const core::TracePos& pos) {
  Engine* engine = Engine::engine.get();
  // Nothing is sent without an engine, before the step's key poll has occurred, or when there are
  // no listeners under this control's name.
  if (!engine || !engine->keyPollOccurred || !engine->whenKeyPressedListeners) return;
  const Dynamic* list = engine->whenKeyPressedListeners->table().find(control.name);
  if (!list) return;
  Dynamic held = *list;  // kept while its listeners may replace the table entry
  // Listeners get a pressed and a released flag: (true, false) for a press, (false, true) for a
  // release.
  const Dynamic args[] = {Dynamic(pressed), Dynamic(!pressed)};
  dispatch(held.as<core::Array>(), args, pos);
}

}  // namespace

// ---- control state ----

void Input::controlPressed(Control* control, double pressure) {
  if (!control) return;
  // A change of strength is no new press: an axis going from 0.4 to 0.7 updates the pressure
  // without setting pressed or calling listeners.
  if (control->down) {
    control->pressure = pressure;
    return;
  }
  // Listeners may redefine controls and so drop the tables' references to this one; the extra
  // reference keeps it alive until the function returns.
  core::Ref<Control> keep(control);
  // State and reset entry are complete before the listeners run, so a listener that queries the
  // control already finds it down.
  control->down = true;
  control->pressed = true;
  control->pressure = pressure;
  _controlsToReset->push(Dynamic(control));
  firePolledListeners(*control, true, DD_INPUT_POS("controlPressed"));
}

// A control that is already up is left alone, so released marks a real change. The pressed flag is
// not touched, so a tap shorter than a step leaves both flags set until update.
void Input::controlReleased(Control* control) {
  if (!control || !control->down) return;
  core::Ref<Control> keep(control);
  control->released = true;
  control->down = false;
  control->pressure = 0;
  _controlsToReset->push(Dynamic(control));
  firePolledListeners(*control, false, DD_INPUT_POS("controlReleased"));
}

// Works out the state afresh from the inputs in the control's lists instead of from one event,
// which is what a change of bindings needs. A held key, button or matching hat gives 1; an axis
// counts with its absolute reading if that is larger than the result so far. An axis at -0.6 alone
// gives 0.6; with a bound key held as well the result is 1.
void Input::controlStateUpdated(Control* control) {
  if (!control) return;
  core::Ref<Control> keep(control);
  double p = 0;
  if (control->keys)
    for (const Dynamic& code : control->keys->items())
      if (keyHeld(code.toInt())) p = 1.0;
  if (control->buttons) {
    for (const Dynamic& entry : control->buttons->items()) {
      auto* button = entry.as<JoystickButton>();
      if (!button) continue;
      // The parts of a binding are device, kind, index on the device and direction. The direction
      // matters for hats and axes; buttons ignore it.
      const int32_t device = button->part(0), kind = button->part(1), index = button->part(2);
      const int32_t direction = button->part(3);
      auto* buttons = _joyButtonState->get(device).as<core::Array>();
      if (!buttons) continue;  // not connected since the last reset
      if (kind == JoystickButton::BUTTON) {
        if (buttons->get(index).toBool()) p = 1.0;
      } else if (kind == JoystickButton::HAT) {
        auto* hat = _joyHatState->get(device).as<core::Array>();
        if (hat && hat->get(index).toInt() == direction) p = 1.0;
      } else if (kind == JoystickButton::AXIS) {
        auto* axes = _joyAxisState->get(device).as<core::Array>();
        auto* values = _joyAxisPressure->get(device).as<core::Array>();
        // The reading counts only when the axis is pushed the bound way, so a control bound to one
        // direction ignores the opposite one.
        if (axes && axes->get(index).toInt() == direction)
          p = std::max(p, std::abs(values ? values->get(index).toFloat() : 0.0));
      }
    }
  }
  // Stored here because a control that stays down gets no call below: this is how its pressure
  // follows its inputs. The calls below handle the change between up and down.
  control->pressure = p;
  if (p > 0 && !control->down)
    controlPressed(control, p);
  else if (p == 0 && control->down)
    controlReleased(control);
}

// ---- binding ----

void Input::define(const std::string& name, const core::Ref<core::Array>& keyCodes) {
  // The codes are read first: the array may be a control's own key list.
  std::vector<int32_t> codes;
  if (keyCodes)
    for (const Dynamic& c : keyCodes->items()) codes.push_back(c.toInt());
  // An existing control is emptied, gamepad inputs included, and reused, so references to it stay
  // valid. Either way the name resolves by the time mapKey looks it up. A null code list leaves
  // the control without keys.
  if (controlNamed(name))
    unmapControl(name);
  else
    _controlMap->set(name, Dynamic(core::make<Control>(name)));
  for (int32_t code : codes) mapKey(code, name);
}

// Binds a key to one control and takes it from its previous one. Unlike define it creates no
// control: an unknown name changes nothing.
void Input::mapKey(int32_t keyCode, const std::string& name) {
  core::Ref<Control> target(controlNamed(name));
  if (!target) return;
  // The previous owner lets go first and is released if nothing else holds it. When it is the
  // target itself, the code is removed and added again, so the list does not gain a duplicate.
  if (auto previous = _keyControlMap->get(keyCode).asRef<Control>()) {
    removeFirst(previous->keys.get(), Dynamic(keyCode));
    controlStateUpdated(previous.get());
  }
  if (target->keys) target->keys->push(Dynamic(keyCode));
  // If the key is held right now, the target goes down at once. Waiting for an event would not do,
  // as onKeyDown presses no control for a key already marked as held.
  controlStateUpdated(target.get());
  _keyControlMap->set(keyCode, Dynamic(target));
}

void Input::unmapKey(int32_t keyCode) {
  if (auto bound = _keyControlMap->get(keyCode).asRef<Control>()) {
    // The code must leave the list before the state is worked out; otherwise a held key would
    // still count and keep the control down.
    removeFirst(bound->keys.get(), Dynamic(keyCode));
    controlStateUpdated(bound.get());
  }
  _keyControlMap->remove(keyCode);
}

core::Ref<core::Array> Input::getKeys(const std::string& name) {
  Control* c = controlNamed(name);
  // This is the control's own list, not a copy, so changes to it change the control. An unknown
  // name gives null.
  return c ? c->keys : nullptr;
}

namespace {
// Takes every key code off the control's list, last first, and drops each
// binding that still names the control (another control that listed the same
// key in the configuration keeps its own binding).
void dropKeys(Control& c) {
  while (c.keys && !c.keys->empty()) {
    const int32_t code = c.keys->pop().toInt();
    if (Input::_keyControlMap->get(code).holds(&c)) Input::_keyControlMap->remove(code);
  }
}
// The gamepad side of dropKeys: an input id that is bound to another control by now keeps that
// binding.
void dropButtons(Control& c) {
  while (c.buttons && !c.buttons->empty()) {
    Dynamic b = c.buttons->pop();
    if (auto* button = b.as<JoystickButton>())
      if (Input::_joyControlMap->get(button->id).holds(&c)) Input::_joyControlMap->remove(button->id);
  }
}
}  // namespace

// Clears the bindings but leaves the control in _controlMap, so queries still find it and define
// can bind it anew. With both lists empty no input can hold it, so it is released directly, even
// after a simulated press.
void Input::unmapControl(const std::string& name) {
  core::Ref<Control> c(controlNamed(name));
  if (!c) return;
  dropKeys(*c);
  dropButtons(*c);
  if (c->down) controlReleased(c.get());
}

void Input::unmapKeyboardFromControl(const std::string& name) {
  core::Ref<Control> c(controlNamed(name));
  if (!c) return;
  dropKeys(*c);
  // Worked out again and not simply released: a gamepad input that still holds the control keeps
  // it down, without a second press being reported.
  controlStateUpdated(c.get());
}

void Input::unmapJoystickFromControl(const std::string& name) {
  core::Ref<Control> c(controlNamed(name));
  if (!c) return;
  dropButtons(*c);
  controlStateUpdated(c.get());
}

// ---- queries and simulated input ----

bool Input::check(const std::string& name) {
  Control* c = controlNamed(name);
  return c && c->down;
}

// True from the press until the next update, whereas check stays true for the whole hold. Like the
// other queries it treats an unknown name as a control that is up.
bool Input::pressed(const std::string& name) {
  Control* c = controlNamed(name);
  return c && c->pressed;
}

bool Input::released(const std::string& name) {
  Control* c = controlNamed(name);
  return c && c->released;
}

double Input::getButtonPressure(const std::string& name) {
  Control* c = controlNamed(name);
  return c ? c->pressure : 0.0;
}

// Marks no key as held in _key. The press lasts until something releases the control, be it
// simulateKeyRelease or a controlStateUpdated that finds no bound input holding it.
void Input::simulateKeyPress(const std::string& name) { controlPressed(controlNamed(name), 1.0); }

void Input::simulateKeyRelease(const std::string& name) { controlReleased(controlNamed(name)); }

// ---- the configured controls ----

void Input::loadInputConfig() {
  // The local reference keeps the table alive during the loop. Without a configuration the
  // existing controls stay as they are.
  const core::Ref<core::StringMap> config = Config::keys;
  if (!config) return;
  for (auto& [name, names] : *config) {
    auto codes = core::make<core::Array>();
    // An entry that is not an array of key names still gives a control, one without keys.
    if (auto* list = names.as<core::Array>())
      for (const Dynamic& keyName : list->items()) codes->push(Dynamic(Key::keyFromName(keyName.toString())));
    auto control = core::make<Control>(name);
    // A control that replaces one of the same name takes over its gamepad
    // inputs, and the old one's key bindings go, so that no binding is left
    // pointing at a control that queries cannot reach.
    if (core::Ref<Control> old = core::Ref<Control>(controlNamed(name))) {
      if (old->keys)
        for (const Dynamic& code : old->keys->items())
          if (_keyControlMap->get(code.toInt()).holds(old.get())) _keyControlMap->remove(code.toInt());
      if (old->buttons) {
        for (const Dynamic& b : old->buttons->items()) {
          auto* button = b.as<JoystickButton>();
          if (!button) continue;
          control->buttons->push(b);
          // The binding moves only where the old control still had it; an id bound to another
          // control stays there.
          if (_joyControlMap->get(button->id).holds(old.get())) _joyControlMap->set(button->id, Dynamic(control));
        }
        // Somebody may still hold the old control. With a fresh list it no longer refers to inputs
        // that now belong to the new one.
        old->buttons = core::make<core::Array>();
      }
    }
    _controlMap->set(name, Dynamic(control));
    control->keys = codes;
    // When two entries list the same key, the one handled last receives its events, though both
    // key lists keep the code.
    for (const Dynamic& code : codes->items()) _keyControlMap->set(code.toInt(), Dynamic(control));
  }
}

// ---- life cycle ----

void Input::enable() {
  // A second call must not add the listeners twice. Without a stage _enabled stays false, so a
  // later call can still do the work.
  if (_enabled || !Engine::stage) return;
  namespace names = platform::events::names;
  using platform::events::Event;
  Registrations& r = registrations();
  r.stage = Engine::stage;
  platform::display::Stage& stage = *r.stage;
  // Fits a keyboard handler to the general listener signature. The cast gives null for another
  // kind of event, which is then dropped.
  auto key = [](void (*handler)(const platform::events::KeyboardEvent&)) {
    return [handler](Event& e) {
      if (auto* k = dynamic_cast<platform::events::KeyboardEvent*>(&e)) handler(*k);
    };
  };
  auto plain = [](void (*handler)()) { return [handler](Event&) { handler(); }; };
  r.stageIds.push_back(stage.addEventListener(names::KEY_DOWN, key(&onKeyDown), false, 2));
  r.stageIds.push_back(stage.addEventListener(names::KEY_UP, key(&onKeyUp), false, 2));
  r.stageIds.push_back(stage.addEventListener(names::MOUSE_DOWN, plain(&onMouseDown), false, 2));
  r.stageIds.push_back(stage.addEventListener(names::MOUSE_UP, plain(&onMouseUp), false, 2));
  r.stageIds.push_back(stage.addEventListener(
      names::MOUSE_WHEEL,
      [](Event& e) {
        if (auto* m = dynamic_cast<platform::events::MouseEvent*>(&e)) onMouseWheel(m->delta);
      },
      false, 2));
  r.stageIds.push_back(stage.addEventListener(names::RIGHT_MOUSE_DOWN, plain(&onRightMouseDown), false, 2));
  r.stageIds.push_back(stage.addEventListener(names::RIGHT_MOUSE_UP, plain(&onRightMouseUp), false, 2));
  r.stageIds.push_back(stage.addEventListener(names::MIDDLE_MOUSE_DOWN, plain(&onMiddleMouseDown), false, 2));
  r.stageIds.push_back(stage.addEventListener(names::MIDDLE_MOUSE_UP, plain(&onMiddleMouseUp), false, 2));
  if (platform::app::Multitouch::supportsTouchEvents()) {
    // Made before the touch listeners are added, so that the first touch finds a map to go into.
    multiTouchPoints = core::make<core::StringMap>();
    platform::app::Multitouch::inputMode() = 1;  // touch points
    auto touch = [](void (*handler)(const platform::events::TouchEvent&)) {
      return [handler](Event& e) {
        if (auto* t = dynamic_cast<platform::events::TouchEvent*>(&e)) handler(*t);
      };
    };
    r.stageIds.push_back(stage.addEventListener(names::TOUCH_BEGIN, touch(&onTouchBegin)));
    r.stageIds.push_back(stage.addEventListener(names::TOUCH_MOVE, touch(&onTouchMove)));
    r.stageIds.push_back(stage.addEventListener(names::TOUCH_END, touch(&onTouchEnd)));
  }
  // The subscription covers gamepads that connect later, the loop below those already present.
  r.connect = platform::app::Joystick::onConnect().add(
      [](core::Ref<platform::app::Joystick> gamepad) { onJoystickConnected(gamepad.get()); });
  // A copy of the device list, so that the loop does not depend on a table that could change while
  // the handlers run.
  std::vector<core::Ref<platform::app::Joystick>> present;
  for (const auto& [id, gamepad] : platform::app::Joystick::devices()) present.push_back(gamepad);
  for (const auto& gamepad : present) onJoystickConnected(gamepad.get());
  // Swipes arrive as events on the engine's root. Without a root there is no swipe detection, and
  // the rest still works.
  if (Engine* engine = Engine::engine.get(); engine && engine->root) {
    r.root = engine->root;
    _gestureAgent = new platform::events::SwipeRecognizer(*r.root, stage);
    r.swipe = r.root->addEventListener(names::SWIPE, [](Event& e) {
      if (auto* s = dynamic_cast<platform::events::SwipeEvent*>(&e)) onSwipe(s->offsetX, s->offsetY);
    });
  }
  swipedLeft = swipedRight = swipedUp = swipedDown = false;
  // No swipe is waiting. A 0 here would make the first update report a swipe to the left.
  _swipeDirection = -1;
  mouseX = mouseY = 0;
  accelX = accelY = accelZ = 0;
  numTouches = 0;
  _enabled = true;
}

// Ends one step of input and begins the next. Swipes are published here and stay visible until the
// next call. The pressed and released flags work the other way round: events set them between
// calls and this call clears them, so code that wants to see them has to run before it.
void Input::update() {
  swipedLeft = swipedRight = swipedUp = swipedDown = false;
  if (_swipeDirection >= 0) {
    switch (_swipeDirection) {
      case 0: swipedLeft = true; break;
      case 1: swipedRight = true; break;
      case 2: swipedUp = true; break;
      case 3: swipedDown = true; break;
      default: break;
    }
    if (Engine* engine = Engine::engine.get(); engine && engine->whenSwipedListeners) {
      // Keeps the list alive should a listener replace the engine's field during the dispatch.
      const core::Ref<core::Array> list = engine->whenSwipedListeners;
      dispatch(list.get(), {}, DD_INPUT_POS("update"));
    }
    // Without this the same swipe would be reported again in each following step.
    _swipeDirection = -1;
  }
  if (platform::app::Accelerometer::isSupported()) {
    const platform::app::Accelerometer::Reading r = platform::app::Accelerometer::latest();
    accelX = r.x;
    accelY = r.y;
    accelZ = r.z;
  }
  if (platform::display::Stage* stage = Engine::stage.get()) {
    // The offset is in stage units, so it comes off before the division: stage x 500 with offset
    // 100 and scale 2 gives 200.
    mouseX = (stage->mouseX() - Engine::screenOffsetX) / Engine::screenScaleX;
    mouseY = (stage->mouseY() - Engine::screenOffsetY) / Engine::screenScaleY;
  }
  // Takes as many entries as there were at the start. The down state and pressure stay, since a
  // hold outlasts the step.
  for (size_t n = _controlsToReset->size(); n > 0 && !_controlsToReset->empty(); --n) {
    Dynamic c = _controlsToReset->pop();
    if (auto* control = c.as<Control>()) control->pressed = control->released = false;
  }
  mousePressed = mouseReleased = false;
  rightMousePressed = rightMouseReleased = false;
  middleMousePressed = middleMouseReleased = false;
  mouseWheelDelta = 0;
}

// Undoes enable and resets the input state, listeners first. Afterwards enable can run again, but
// the controls are gone and have to be defined or loaded anew.
void Input::resetStatics() {
  Registrations& r = registrations();
  if (r.stage)
    for (platform::events::ListenerId id : r.stageIds) r.stage->removeEventListener(id);
  r.stageIds.clear();
  r.stage = nullptr;
  // Built on a reference to the root, so it goes before r.root lets go of it. Deleting null does
  // nothing, which covers the case that enable made none.
  delete _gestureAgent;
  _gestureAgent = nullptr;
  if (r.root) r.root->removeEventListener(r.swipe);
  r.root = nullptr;
  r.swipe = 0;
  platform::app::Joystick::onConnect().remove(r.connect);
  r.connect = 0;
  input_detail::forgetGamepads();

  mouseDown = mousePressed = mouseReleased = false;
  rightMouseDown = rightMousePressed = rightMouseReleased = false;
  middleMouseDown = middleMousePressed = middleMouseReleased = false;
  mouseWheel = false;
  swipedUp = swipedDown = swipedLeft = swipedRight = false;
  mouseX = mouseY = 0;
  mouseWheelDelta = 0;
  accelX = accelY = accelZ = 0;
  numTouches = 0;
  _swipeDirection = 0;
  multiTouchPoints = nullptr;
  _enabled = false;
  // New containers instead of emptied ones: whoever still holds an old one keeps its contents but
  // no longer shares it with Input.
  _key = core::make<core::Array>();
  _joySensitivity = 0.12;
  _joyHatState = core::make<core::IntMap>();
  _joyAxisState = core::make<core::IntMap>();
  _joyAxisPressure = core::make<core::IntMap>();
  _joyButtonState = core::make<core::IntMap>();
  _joyControlMap = core::make<core::StringMap>();
  _keyControlMap = core::make<core::IntMap>();
  _controlMap = core::make<core::StringMap>();
  _controlsToReset = core::make<core::Array>();
}

// ---- keyboard, mouse, touch and swipe handlers ----

void Input::onKeyDown(const platform::events::KeyboardEvent& event) {
  const int32_t code = event.keyCode;
  // The code becomes an index into _key, so this bounds the array's size. A code such as 7001
  // reaches neither the controls nor the any-key listeners.
  if (code > 7000 || code < 0) return;
  // Key repeat sends further down events during a hold. They reach the any-key listeners below but
  // do not press the control again.
  if (!keyHeld(code)) {
    // Marked before the control is pressed, so that a listener that rebinds this key already finds
    // it held.
    setGrowing(*_key, code, Dynamic(true), Dynamic(false));
    Dynamic bound = _keyControlMap->get(code);
    controlPressed(bound.as<Control>(), 1.0);
  }
  if (Engine* engine = Engine::engine.get()) {
    const core::Ref<core::Array> list = engine->whenAnyKeyPressedListeners;
    const Dynamic args[] = {keyEventObject(event)};
    dispatch(list.get(), args, DD_INPUT_POS("onKeyDown"));
  }
}

void Input::onKeyUp(const platform::events::KeyboardEvent& event) {
  const int32_t code = event.keyCode;
  if (code > 7000 || code < 0) return;
  // A key whose press was not recorded, for instance one held since before enable, changes no
  // control when it goes up; the any-key listeners still hear of it.
  if (keyHeld(code)) {
    (*_key)[code] = Dynamic(false);
    Dynamic bound = _keyControlMap->get(code);
    controlReleased(bound.as<Control>());
  }
  if (Engine* engine = Engine::engine.get()) {
    const core::Ref<core::Array> list = engine->whenAnyKeyReleasedListeners;
    const Dynamic args[] = {keyEventObject(event)};
    dispatch(list.get(), args, DD_INPUT_POS("onKeyUp"));
  }
}

void Input::onMouseDown() {
  // A further down event during a hold is ignored, so mousePressed marks a new press.
  if (mouseDown) return;
  mouseDown = mousePressed = true;
}

// mousePressed is left alone, so a click shorter than a step shows both flags until update. The
// right and middle buttons work the same way.
void Input::onMouseUp() {
  mouseDown = false;
  mouseReleased = true;
}

void Input::onRightMouseDown() {
  if (rightMouseDown) return;
  rightMouseDown = rightMousePressed = true;
}

void Input::onRightMouseUp() {
  rightMouseDown = false;
  rightMouseReleased = true;
}

void Input::onMiddleMouseDown() {
  if (middleMouseDown) return;
  middleMouseDown = middleMousePressed = true;
}

void Input::onMiddleMouseUp() {
  middleMouseDown = false;
  middleMouseReleased = true;
}

void Input::onMouseWheel(int32_t delta) {
  mouseWheel = true;
  mouseWheelDelta = delta;
}

namespace {
// The member pointer selects the list, so the touch handlers share one engine check. The counted
// reference returned lives until the end of the caller's dispatch statement and keeps the list
// alive while its listeners run.
core::Ref<core::Array> touchListeners(core::Ref<core::Array> Engine::*list) {
  Engine* engine = Engine::engine.get();
  return engine ? engine->*list : nullptr;
}
}  // namespace

// Listeners run before the bookkeeping: during a start listener neither multiTouchPoints nor
// numTouches includes the new touch. The map then stores the same object the listeners received.
void Input::onTouchBegin(const platform::events::TouchEvent& event) {
  const Dynamic args[] = {touchEventObject(event)};
  dispatch(touchListeners(&Engine::whenMTStartListeners).get(), args, DD_INPUT_POS("onTouchBegin"));
  if (multiTouchPoints) multiTouchPoints->set(std::to_string(event.touchPointID), args[0]);
  ++numTouches;
}

// While the listeners run, the map still holds the touch's previous event; the new one replaces it
// afterwards.
void Input::onTouchMove(const platform::events::TouchEvent& event) {
  const Dynamic args[] = {touchEventObject(event)};
  dispatch(touchListeners(&Engine::whenMTDragListeners).get(), args, DD_INPUT_POS("onTouchMove"));
  if (multiTouchPoints) multiTouchPoints->set(std::to_string(event.touchPointID), args[0]);
}

// Listeners run first here too, so they still find the ending touch in the map and in the count.
void Input::onTouchEnd(const platform::events::TouchEvent& event) {
  const Dynamic args[] = {touchEventObject(event)};
  dispatch(touchListeners(&Engine::whenMTEndListeners).get(), args, DD_INPUT_POS("onTouchEnd"));
  if (multiTouchPoints) multiTouchPoints->remove(std::to_string(event.touchPointID));
  --numTouches;
}

// The larger offset picks the axis, a tie counts as vertical, and the sign picks the direction:
// (-30, 10) gives 0, left; (5, -40) gives 2, up. The result waits for update, and a later swipe
// before then replaces it.
void Input::onSwipe(double x, double y) {
  if (std::abs(x) <= std::abs(y))
    _swipeDirection = y <= 0 ? 2 : 3;
  else if (std::abs(x) > std::abs(y))
    _swipeDirection = x <= 0 ? 0 : 1;
}

// ---- by name ----

namespace {

// Lets a script pass either an object with the event's fields or a bare key code: 65 gives an
// event with keyCode 65 and the other fields at their defaults.
platform::events::KeyboardEvent keyboardEventOf(const Dynamic& e, const char* type) {
  platform::events::KeyboardEvent k(type);
  if (core::Object* o = e.asObject()) {
    k.keyCode = core::getField(*o, "keyCode").toInt();
    k.charCode = static_cast<unsigned>(core::getField(*o, "charCode").toInt());
    k.shiftKey = core::getField(*o, "shiftKey").toBool();
    k.ctrlKey = core::getField(*o, "ctrlKey").toBool();
    k.altKey = core::getField(*o, "altKey").toBool();
    k.commandKey = core::getField(*o, "commandKey").toBool();
    k.keyLocation = core::getField(*o, "keyLocation").toInt();
  } else {
    k.keyCode = e.toInt();
  }
  return k;
}

// Unlike the keyboard version this reads no plain number: without an object the fields keep their
// defaults.
platform::events::TouchEvent touchEventOf(const Dynamic& e, const char* type) {
  platform::events::TouchEvent t(type);
  if (core::Object* o = e.asObject()) {
    t.touchPointID = core::getField(*o, "touchPointID").toInt();
    t.stageX = core::getField(*o, "stageX").toFloat();
    t.stageY = core::getField(*o, "stageY").toFloat();
    t.isPrimaryTouchPoint = core::getField(*o, "isPrimaryTouchPoint").toBool();
  }
  return t;
}

// With the handler as a template argument, each instance is an ordinary function of the signature
// the class builder takes. Arguments from the script are ignored.
template <void (*Handler)()>
Dynamic plainHandler(core::Args) {
  Handler();
  return Dynamic();
}

}  // namespace

void Input::registerClass() {
  // Static, so that the class object outlives this call.
  static core::Class cls("com.tessary.Input");
  namespace names = platform::events::names;
  core::ClassBuilder<core::Object>(cls)
      .staticField("mouseX", &mouseX)
      .staticField("mouseY", &mouseY)
      .staticField("mouseWheel", &mouseWheel)
      .staticField("mouseWheelDelta", &mouseWheelDelta)
      .staticField("mouseDown", &mouseDown)
      .staticField("mousePressed", &mousePressed)
      .staticField("mouseReleased", &mouseReleased)
      .staticField("rightMouseDown", &rightMouseDown)
      .staticField("rightMousePressed", &rightMousePressed)
      .staticField("rightMouseReleased", &rightMouseReleased)
      .staticField("middleMouseDown", &middleMouseDown)
      .staticField("middleMousePressed", &middleMousePressed)
      .staticField("middleMouseReleased", &middleMouseReleased)
      .staticField("accelX", &accelX)
      .staticField("accelY", &accelY)
      .staticField("accelZ", &accelZ)
      .staticField("multiTouchPoints", &multiTouchPoints)
      .staticField("numTouches", &numTouches)
      .staticField("swipedUp", &swipedUp)
      .staticField("swipedDown", &swipedDown)
      .staticField("swipedLeft", &swipedLeft)
      .staticField("swipedRight", &swipedRight)
      .staticField("_enabled", &_enabled)
      .staticValue("_gestureAgent", [] { return Dynamic(_gestureAgent != nullptr); })
      .staticField("_swipeDirection", &_swipeDirection)
      .staticField("_joySensitivity", &_joySensitivity)
      .staticField("_joyHatState", &_joyHatState)
      .staticField("_joyAxisState", &_joyAxisState)
      .staticField("_joyAxisPressure", &_joyAxisPressure)
      .staticField("_joyButtonState", &_joyButtonState)
      .staticField("_key", &_key)
      .staticField("_controlsToReset", &_controlsToReset)
      .staticField("_controlMap", &_controlMap)
      .staticField("_keyControlMap", &_keyControlMap)
      .staticField("_joyControlMap", &_joyControlMap)
      .staticMethod("define", &define)
      .staticMethod("mapKey", &mapKey)
      .staticMethod("unmapKey", &unmapKey)
      .staticMethod("getKeys", &getKeys)
      .staticMethod("unmapControl", &unmapControl)
      .staticMethod("unmapKeyboardFromControl", &unmapKeyboardFromControl)
      .staticMethod("check", &check)
      .staticMethod("pressed", &pressed)
      .staticMethod("released", &released)
      .staticMethod("getButtonPressure", &getButtonPressure)
      .staticMethod("simulateKeyPress", &simulateKeyPress)
      .staticMethod("simulateKeyRelease", &simulateKeyRelease)
      .staticMethod("controlPressed", &controlPressed)
      .staticMethod("controlReleased", &controlReleased)
      .staticMethod("controlStateUpdated", &controlStateUpdated)
      .staticMethod("loadInputConfig", &loadInputConfig)
      .staticMethod("enable", &enable)
      .staticMethod("enableJoystick", &enableJoystick)
      .staticMethod("update", &update)
      .staticMethod("resetStatics", &resetStatics)
      .staticFunction("onKeyDown",
                      [](core::Args a) {
                        // Goes through the handler that real events use, so a script's call marks
                        // the key as held, presses its control and reaches the listeners.
                        onKeyDown(keyboardEventOf(core::arg(a, 0), names::KEY_DOWN));
                        return Dynamic();
                      })
      .staticFunction("onKeyUp",
                      [](core::Args a) {
                        onKeyUp(keyboardEventOf(core::arg(a, 0), names::KEY_UP));
                        return Dynamic();
                      })
      .staticFunction("onMouseDown", &plainHandler<&onMouseDown>)
      .staticFunction("onMouseUp", &plainHandler<&onMouseUp>)
      .staticFunction("onRightMouseDown", &plainHandler<&onRightMouseDown>)
      .staticFunction("onRightMouseUp", &plainHandler<&onRightMouseUp>)
      .staticFunction("onMiddleMouseDown", &plainHandler<&onMiddleMouseDown>)
      .staticFunction("onMiddleMouseUp", &plainHandler<&onMiddleMouseUp>)
      .staticFunction("onMouseWheel",
                      [](core::Args a) {
                        const Dynamic& e = core::arg(a, 0);
                        core::Object* o = e.asObject();
                        // Takes an object with a delta field or the number itself.
                        onMouseWheel(o ? core::getField(*o, "delta").toInt() : e.toInt());
                        return Dynamic();
                      })
      .staticFunction("onTouchBegin",
                      [](core::Args a) {
                        // Counts in numTouches like a real touch, so a script that begins a touch
                        // should also end it.
                        onTouchBegin(touchEventOf(core::arg(a, 0), names::TOUCH_BEGIN));
                        return Dynamic();
                      })
      .staticFunction("onTouchMove",
                      [](core::Args a) {
                        onTouchMove(touchEventOf(core::arg(a, 0), names::TOUCH_MOVE));
                        return Dynamic();
                      })
      .staticFunction("onTouchEnd",
                      [](core::Args a) {
                        onTouchEnd(touchEventOf(core::arg(a, 0), names::TOUCH_END));
                        return Dynamic();
                      })
      .staticMethod("onSwipe", &onSwipe)
      .staticMethod("onJoystickConnected", &onJoystickConnected)
      .staticMethod("onJoyAxisMove", &onJoyAxisMove)
      .staticMethod("onJoyHatMove", &onJoyHatMove)
      .staticMethod("onJoyButtonDown", &onJoyButtonDown)
      .staticMethod("onJoyButtonUp", &onJoyButtonUp)
      .staticMethod("onJoyBallMove", &onJoyBallMove)
      .staticMethod("joyPress", &joyPress)
      .staticMethod("joyRelease", &joyRelease)
      .staticMethod("mapJoystickButton", &mapJoystickButton)
      .staticMethod("unmapJoystickButton", &unmapJoystickButton)
      .staticMethod("unmapJoystickFromControl", &unmapJoystickFromControl)
      .staticMethod("setJoySensitivity", &setJoySensitivity)
      .staticMethod("saveJoystickConfig", &saveJoystickConfig)
      .staticMethod("loadJoystickConfig", &loadJoystickConfig)
      .staticMethod("clearJoystickConfig", &clearJoystickConfig);
}

}  // namespace com::tessary
