#pragma once
// An on-screen joystick: a ring and a knob drawn over the game that the
// player drags with a finger or the mouse. It reports how far (0 to 1) and in
// which direction (degrees) it is pushed and whether it is held; one kind has
// a fixed centre, the other is placed where a press lands in its touch
// region. Scripts reach joysticks by identifier through the static calls and
// the registry. A joystick owns its two bitmaps, which it puts on the
// engine's root display object, and its three stage listeners.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Maps.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/events/EventDispatcher.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace platform::display {
class Stage;
}

namespace com::tessary::models {

class Joystick : public platform::display::Sprite {
  DD_OBJECT(Joystick)
 public:
  Joystick() = default;
  ~Joystick() override;

  // ---- fields ----
  // Centre in root pixels.
  platform::geom::Point center;
  double outerRadius = 0;
  // The ring's radius minus the knob's travel (root pixels).
  double innerRadius = 0;
  // Touch region of a joystick placed where pressed, in stage pixels divided
  // by the screen scale; absent for the fixed kind.
  std::optional<platform::geom::Rectangle> joystickBounds;
  // The touch that holds the joystick: -1 none, 0 the mouse.
  int32_t joystickTouchID = -1;
  int32_t id = 0;
  double joystickDistance = 0;
  double joystickDirection = 0;
  double joystickDefaultDirection = 0;
  int32_t joystickType = 0;
  bool hideWhenReleased = false;
  core::Ref<platform::display::Bitmap> outerImage;
  core::Ref<platform::display::Bitmap> innerImage;
  double outerAlphaWhenReleased = 1;
  double outerAlphaWhenPressed = 1;
  double innerAlphaWhenReleased = 1;
  double innerAlphaWhenPressed = 1;
  bool isPressed = false;

  // ---- statics ----
  // The registry by identifier; null until the first start.
  static core::Ref<core::IntMap> joystickMap;
  static int32_t fixedCenter;
  static int32_t showWherePressed;
  static int32_t viewOffsetX;
  static int32_t viewOffsetY;
  static bool initialized;

  // ---- static calls ----
  static void addJoystick(int32_t id, double x, double y, int32_t kind = 0, double regionX = 0, double regionY = 0,
                          double regionWidth = 0, double regionHeight = 0, bool hide = false);
  static void removeJoystick(int32_t id);
  static double getJoystickDisDir(int32_t id, bool distance = true);
  static void setJoystickCenter(int32_t id, double x, double y);
  static double getJoystickCenter(int32_t id, bool x = true);
  static void setJoystickRadius(int32_t id, bool outer, double radius);
  // The inner radius when the flag is true, the outer one when false.
  static double getJoystickRadius(int32_t id, bool inner = true);
  static void alwaysHideRJ(int32_t id);
  static void setDefaultDirection(int32_t id, double direction);
  static bool isJoystickPressed(int32_t id);
  static void setTouchRegionForRJ(int32_t id, double x = 0, double y = 0, double width = 0, double height = 0);
  static double getTouchRegionPropertyForRJ(int32_t id, int32_t property);
  // Loads "assets/data/" + name + the asset-scale suffix as the ring (outer)
  // or the knob.
  static void setJoystickImage(int32_t id, bool outer, const std::string& name);
  static void setJoystickAlpha(int32_t id, bool outer = true, double alpha = 1, bool released = true);
  static void resetStatics();

  // ---- instance operations ----
  void start();
  void stop();
  // A press, drag or release at stage pixels (x, y) by a touch (0: the mouse).
  void onBegin(double x, double y, int32_t touchID);
  void onMove(double x, double y, int32_t touchID);
  void onEnd(double x, double y, int32_t touchID);

 private:
  static Joystick* find(int32_t id);
  // Places the knob for the pointer at root-relative stage pixels (px, py)
  // and sets the distance and direction.
  void track(double px, double py);
  void applyAlphas(bool pressed);
  void setImagesVisible(bool visible);
  // Removes the stage listeners start registered.
  void dropListeners();

  core::Ref<platform::display::Stage> listenedStage_;
  std::vector<platform::events::ListenerId> listeners_;
};

}  // namespace com::tessary::models
