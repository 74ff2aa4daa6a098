/*
 * Turns touches, or the mouse where touch is not supported, into the distance and direction of
 * on-screen joysticks that the game asks for by id. addJoystick starts a joystick's stage
 * listeners and enters it in the shared registry, through which the other static calls find it.
 * onBegin claims one touch, onMove hands its position to track, and onEnd brings the knob and
 * readings back to rest. Centres and radii are kept in game units times Engine::SCALE, and the
 * static calls convert them. Stage positions are divided by the screen scale and differ from
 * centres by the view offset.
 */
#include "input/Joystick.h"

#include <cmath>

#include "core/ClassBuilder.h"
#include "core/Reflect.h"
#include "core/ThrownString.h"
#include "core/Trace.h"
#include "engine/Engine.h"
#include "engine/Universal.h"
#include "platform/app/Multitouch.h"
#include "platform/assets/Assets.h"
#include "platform/display/Stage.h"
#include "platform/events/EventNames.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TouchEvent.h"
#include "utils/PointObject.h"

namespace com::tessary::models {

DD_DEFINE_CLASS(Joystick, "com.tessary.models.Joystick")

core::Ref<core::IntMap> Joystick::joystickMap;
// The two values of joystickType: this one stays in place and is pressed inside its outer radius,
// the next one jumps to wherever its region is pressed. Both are registered as static fields, so
// scripts can reach them by name.
int32_t Joystick::fixedCenter = 0;
int32_t Joystick::showWherePressed = 1;
// Taken from the engine by the first start after a reset and kept from then on. A stage position
// minus this offset is a position in the images' own coordinates.
int32_t Joystick::viewOffsetX = 0;
int32_t Joystick::viewOffsetY = 0;
// Tells the first start from later ones. stop() leaves it set, so a start after a stop makes a new
// registry but keeps the offsets.
bool Joystick::initialized = false;

namespace {

using platform::display::Bitmap;

// Puts the image's middle on the point.
void centreOn(Bitmap* image, const platform::geom::Point& p) {
  // Null is expected here, since an image that could not be loaded leaves its slot empty.
  if (!image) return;
  image->setX(p.x - image->width() / 2);
  image->setY(p.y - image->height() / 2);
}

void removeFromParent(Bitmap* image) {
  if (image && image->parent()) image->parent()->removeChild(image);
}

// The image file's suffix for the asset scale.
const char* scaleSuffix(double scale) {
  // The comparisons are exact, so any scale other than 1, 1.5 and 2, for example 3, takes the
  // largest image.
  if (scale == 1) return ".png";
  if (scale == 1.5) return "@1.5x.png";
  if (scale == 2) return "@2x.png";
  return "@4x.png";
}

// The stage handlers a script calls by name with an event object: the event's stage
// position, and its touch point (0 for the mouse). An event that is not an object
// fails as a read through null does.
using Handler = void (Joystick::*)(double, double, int32_t);

core::Object& eventAt(core::Args a) {
  core::Object* e = core::arg(a, 0).asObject();
  if (!e) throw core::ThrownString("Null Object Reference");
  return *e;
}

// The handler is a template argument, so each script name gets a plain function of its own with
// nothing to capture.
template <Handler H>
core::Dynamic touchHandler(Joystick& j, core::Args a) {
  core::Object& e = eventAt(a);
  (j.*H)(core::getField(e, "stageX").toFloat(), core::getField(e, "stageY").toFloat(),
         core::getField(e, "touchPointID").toInt());
  return core::Dynamic();
}

template <Handler H>
core::Dynamic mouseHandler(Joystick& j, core::Args a) {
  // Touch point 0 is also what the real mouse listeners pass, so a press made by name can be ended
  // by a real release.
  core::Object& e = eventAt(a);
  (j.*H)(core::getField(e, "stageX").toFloat(), core::getField(e, "stageY").toFloat(), 0);
  return core::Dynamic();
}

}  // namespace

Joystick::~Joystick() { dropListeners(); }

// Null for an unknown id as well as for a missing registry, which is why the static calls do
// nothing or return 0 or false in both cases. The pointer does not own the joystick; callers that
// take it out of the registry or load images hold a reference.
Joystick* Joystick::find(int32_t id) { return joystickMap ? joystickMap->get(id).as<Joystick>() : nullptr; }

// ---- instance operations ----

void Joystick::start() {
  if (!initialized) {
    initialized = true;
    joystickMap = core::make<core::IntMap>();
    viewOffsetX = Engine::screenOffsetX;
    viewOffsetY = Engine::screenOffsetY;
  } else if (!joystickMap) {
    // After a stop, the next joystick has a registry to be entered in.
    joystickMap = core::make<core::IntMap>();
  }
  // Starting twice must not leave two sets of listeners, or every event would be handled twice.
  dropListeners();
  // Without a stage the joystick can still be registered and asked, but it hears no events until
  // started again.
  if (!Engine::stage) return;
  // Remembered because the listeners must be removed from the stage they were added to, even if
  // Engine::stage changes.
  listenedStage_ = Engine::stage;
  platform::display::Stage& stage = *listenedStage_;
  namespace names = platform::events::names;
  using platform::events::Event;
  // The listeners refer to this joystick by a plain pointer: it removes them
  // when it is dropped and when it goes.
  Joystick* self = this;
  // Only one kind of event is listened to, so a single press cannot arrive both as a touch and as
  // a mouse event.
  if (platform::app::Multitouch::supportsTouchEvents()) {
    platform::app::Multitouch::inputMode() = 1;  // touch points
    auto touch = [self](void (Joystick::*handler)(double, double, int32_t)) {
      return [self, handler](Event& e) {
        // The cast drops an event of another class that arrives under the same name.
        if (auto* t = dynamic_cast<platform::events::TouchEvent*>(&e)) (self->*handler)(t->stageX, t->stageY, t->touchPointID);
      };
    };
    listeners_.push_back(stage.addEventListener(names::TOUCH_BEGIN, touch(&Joystick::onBegin)));
    listeners_.push_back(stage.addEventListener(names::TOUCH_MOVE, touch(&Joystick::onMove)));
    listeners_.push_back(stage.addEventListener(names::TOUCH_END, touch(&Joystick::onEnd)));
  } else {
    auto mouse = [self](void (Joystick::*handler)(double, double, int32_t)) {
      return [self, handler](Event& e) {
        // The mouse counts as touch point 0. As a free joystick holds -1, moves with no press
        // before them are ignored.
        if (auto* m = dynamic_cast<platform::events::MouseEvent*>(&e)) (self->*handler)(m->stageX, m->stageY, 0);
      };
    };
    listeners_.push_back(stage.addEventListener(names::MOUSE_DOWN, mouse(&Joystick::onBegin)));
    listeners_.push_back(stage.addEventListener(names::MOUSE_MOVE, mouse(&Joystick::onMove)));
    listeners_.push_back(stage.addEventListener(names::MOUSE_UP, mouse(&Joystick::onEnd)));
  }
}

// Clears the registry shared by all joysticks, so no id is found afterwards. The listeners go
// first, because clearing it may release the last reference to this joystick.
void Joystick::stop() {
  dropListeners();
  joystickMap = nullptr;
}

// Can be called repeatedly: once the list is empty and the stage forgotten there is nothing left
// to remove.
void Joystick::dropListeners() {
  if (listenedStage_)
    for (platform::events::ListenerId l : listeners_) listenedStage_->removeEventListener(l);
  listeners_.clear();
  listenedStage_ = nullptr;
}

// Places the knob and sets both readings from a position already divided by the screen scale. With
// the centre at (100, 100), no offset, and radii 50 and 20, the travel is 30. A touch at (100,
// 115) gives distance 0.5 and direction 90; one at (160, 100) puts the knob's middle at x 130 and
// gives distance 1 and direction 360.
void Joystick::track(double px, double py) {
  // The difference runs from the touch to the centre, so theta points away from the touch. This is
  // why the travel is subtracted from the centre further down and 180 degrees are added to the
  // direction.
  const double dx = center.x + viewOffsetX - px;
  const double dy = center.y + viewOffsetY - py;
  double d = std::sqrt(dx * dx + dy * dy);
  const double theta = std::atan2(dy, dx);
  const double travel = outerRadius - innerRadius;
  // Within its travel the knob sits right under the touch.
  if (d <= travel) {
    if (innerImage) {
      innerImage->setX((px - viewOffsetX) - innerImage->width() / 2);
      innerImage->setY((py - viewOffsetY) - innerImage->height() / 2);
    }
  } else {
    if (innerImage) {
      // Beyond its travel the knob stops on the circle, in the touch's direction.
      innerImage->setX(center.x - travel * std::cos(theta) - innerImage->width() / 2);
      innerImage->setY(center.y - travel * std::sin(theta) - innerImage->height() / 2);
    }
    // Limits the distance to 1 however far the touch has gone.
    d = travel;
  }
  // With no travel the knob cannot move: the distance is 0.
  joystickDistance = travel == 0 ? 0 : d / travel;
  // theta lies between -180 and 180 degrees, so the direction runs from 0 to 360 and grows
  // clockwise on a screen whose y points down: down is 90, left 180, up 270. A touch exactly on
  // the centre gives 180.
  joystickDirection = theta * 180 / 3.1415926535 + 180;
}

void Joystick::applyAlphas(bool pressed) {
  if (outerImage) outerImage->setAlpha(pressed ? outerAlphaWhenPressed : outerAlphaWhenReleased);
  if (innerImage) innerImage->setAlpha(pressed ? innerAlphaWhenPressed : innerAlphaWhenReleased);
}

void Joystick::setImagesVisible(bool visible) {
  if (outerImage) outerImage->setVisible(visible);
  if (innerImage) innerImage->setVisible(visible);
}

// Claims a touch if the joystick is free and the press falls on it. A press that misses returns
// before anything is changed, so it can still serve another joystick.
void Joystick::onBegin(double x, double y, int32_t touchID) {
  // -1 means free: while one finger holds the joystick, further fingers are ignored.
  if (joystickTouchID != -1) return;
  const double px = x / Engine::screenScaleX;
  const double py = y / Engine::screenScaleY;
  if (joystickType == fixedCenter) {
    // The centre gets the view offset added to be compared with a stage position. A press exactly
    // on the outer radius still counts.
    const double dx = center.x + viewOffsetX - px;
    const double dy = center.y + viewOffsetY - py;
    if (std::sqrt(dx * dx + dy * dy) > outerRadius) return;
    applyAlphas(true);
    isPressed = true;
    joystickTouchID = touchID;
    // Tracking at once gives a press away from the centre its distance and direction before any
    // move arrives.
    track(px, py);
  } else if (joystickType == showWherePressed) {
    // Without a touch region this kind cannot be pressed.
    if (!joystickBounds) return;
    const platform::geom::Rectangle& b = *joystickBounds;
    // The region already includes the view offset, so it is compared with the position directly;
    // its edges belong to it.
    if (px < b.x || px > b.x + b.width || py < b.y || py > b.y + b.height) return;
    applyAlphas(true);
    isPressed = true;
    // The press itself becomes the new centre, so the offset is taken off here. The distance is
    // still at rest and changes with the first move.
    center = {px - viewOffsetX, py - viewOffsetY};
    centreOn(outerImage.get(), center);
    centreOn(innerImage.get(), center);
    // Shown only after both images have been moved, so they do not appear at the old place.
    if (hideWhenReleased) setImagesVisible(true);
    joystickTouchID = touchID;
  }
}

void Joystick::onMove(double x, double y, int32_t touchID) {
  // Follows the claimed touch alone, so another finger elsewhere on the stage does not move the
  // knob.
  if (touchID != joystickTouchID) return;
  track(x / Engine::screenScaleX, y / Engine::screenScaleY);
}

void Joystick::onEnd(double, double, int32_t touchID) {
  // Another finger being lifted must not release the joystick.
  if (touchID != joystickTouchID) return;
  // Frees the joystick for the next touch.
  joystickTouchID = -1;
  isPressed = false;
  applyAlphas(false);
  if (outerImage) center = {outerImage->x() + outerRadius, outerImage->y() + outerRadius};
  centreOn(innerImage.get(), center);
  if (hideWhenReleased) setImagesVisible(false);
  joystickDistance = 0;
  // At rest the direction is the one set by setDefaultDirection, not the last one tracked.
  joystickDirection = joystickDefaultDirection;
}

// ---- static calls ----

void Joystick::addJoystick(int32_t id, double x, double y, int32_t kind, double regionX, double regionY,
                           double regionWidth, double regionHeight, bool hide) {
  // An id in use is replaced, with the old joystick's images and listeners removed first.
  if (find(id)) removeJoystick(id);
  auto j = core::make<Joystick>();
  // Must come first: it makes the registry that the joystick is put in below and sets the view
  // offsets that the touch region needs.
  j->start();
  j->id = id;
  j->joystickTouchID = -1;
  j->joystickDefaultDirection = j->joystickDirection = j->joystickDistance = 0;
  j->joystickType = kind;
  j->center = {x * Engine::SCALE, y * Engine::SCALE};
  // Has to precede the image calls, which find the joystick by its id.
  joystickMap->set(id, core::Dynamic(j));
  // The outer image goes first, because the inner radius is worked out from the outer one.
  setJoystickImage(id, true, "outer-joystick");
  setJoystickImage(id, false, "inner-joystick");
  j->outerAlphaWhenReleased = j->outerAlphaWhenPressed = 1;
  j->innerAlphaWhenReleased = j->innerAlphaWhenPressed = 1;
  // The region is kept in stage positions: with a scale of 2 and an offset of 10, a region x of 5
  // becomes 20.
  if (kind == showWherePressed)
    j->joystickBounds = platform::geom::Rectangle(viewOffsetX + regionX * Engine::SCALE, viewOffsetY + regionY * Engine::SCALE,
                                                  regionWidth * Engine::SCALE, regionHeight * Engine::SCALE);
  // Hiding acts on the images, so it waits until they are loaded.
  if (hide) {
    j->hideWhenReleased = true;
    j->setImagesVisible(false);
  }
}

void Joystick::removeJoystick(int32_t id) {
  // The reference keeps the joystick alive after the registry has let go of it, as its images and
  // listeners are still to be removed.
  core::Ref<Joystick> j(find(id));
  if (!j) return;
  joystickMap->remove(id);
  removeFromParent(j->outerImage.get());
  removeFromParent(j->innerImage.get());
  // Something else may still hold the joystick, so its listeners are dropped here and not left to
  // the destructor.
  j->dropListeners();
}

// The distance runs from 0 to 1 and the direction is in degrees; an unknown id gives 0 for either.
double Joystick::getJoystickDisDir(int32_t id, bool distance) {
  Joystick* j = find(id);
  if (!j) return 0;
  return distance ? j->joystickDistance : j->joystickDirection;
}

void Joystick::setJoystickCenter(int32_t id, double x, double y) {
  Joystick* j = find(id);
  if (!j) return;
  // Takes effect at once, even during a press: the next move is measured from the new centre.
  j->center = {x * Engine::SCALE, y * Engine::SCALE};
  centreOn(j->outerImage.get(), j->center);
  centreOn(j->innerImage.get(), j->center);
}

double Joystick::getJoystickCenter(int32_t id, bool x) {
  Joystick* j = find(id);
  if (!j) return 0;
  return (x ? j->center.x : j->center.y) / Engine::SCALE;
}

// Changes only the number, not the image's size. The outer radius decides where a fixed joystick
// can be pressed, and outer minus inner is how far the knob travels.
void Joystick::setJoystickRadius(int32_t id, bool outer, double radius) {
  Joystick* j = find(id);
  if (!j) return;
  (outer ? j->outerRadius : j->innerRadius) = radius * Engine::SCALE;
}

// The flag is true for the inner radius, whereas in setJoystickRadius true means the outer one.
double Joystick::getJoystickRadius(int32_t id, bool inner) {
  Joystick* j = find(id);
  if (!j) return 0;
  return (inner ? j->innerRadius : j->outerRadius) / Engine::SCALE;
}

// Hides the images at once, even while pressed. A joystick of the showWherePressed kind shows them
// again for the length of each press.
void Joystick::alwaysHideRJ(int32_t id) {
  Joystick* j = find(id);
  if (!j) return;
  j->hideWhenReleased = true;
  j->setImagesVisible(false);
}

void Joystick::setDefaultDirection(int32_t id, double direction) {
  Joystick* j = find(id);
  if (!j) return;
  j->joystickDefaultDirection = direction;
  // The reading changes at once as well, so the new direction can be read before the joystick is
  // first used.
  j->joystickDirection = direction;
}

bool Joystick::isJoystickPressed(int32_t id) {
  Joystick* j = find(id);
  return j && j->isPressed;
}

// Applies only to the kind that jumps to the press, and stores the region with scale and offset as
// addJoystick does.
void Joystick::setTouchRegionForRJ(int32_t id, double x, double y, double width, double height) {
  Joystick* j = find(id);
  if (!j || j->joystickType != showWherePressed) return;
  j->joystickBounds = platform::geom::Rectangle(viewOffsetX + x * Engine::SCALE, viewOffsetY + y * Engine::SCALE,
                                                width * Engine::SCALE, height * Engine::SCALE);
}

// Property 1 is x, 2 is y, 3 is the width and any other number the height, all turned back into
// game units. Only x and y lose the view offset, since sizes never had it.
double Joystick::getTouchRegionPropertyForRJ(int32_t id, int32_t property) {
  Joystick* j = find(id);
  if (!j || j->joystickType != showWherePressed || !j->joystickBounds) return 0;
  const platform::geom::Rectangle& b = *j->joystickBounds;
  switch (property) {
    case 1: return (b.x - viewOffsetX) / Engine::SCALE;
    case 2: return (b.y - viewOffsetY) / Engine::SCALE;
    case 3: return b.width / Engine::SCALE;
    default: return b.height / Engine::SCALE;
  }
}

void Joystick::setJoystickImage(int32_t id, bool outer, const std::string& name) {
  core::Ref<Joystick> j(find(id));
  if (!j) return;
  // A reference to the joystick's own slot, so the assignments below change the joystick.
  core::Ref<Bitmap>& slot = outer ? j->outerImage : j->innerImage;
  // The old image goes before the new one is loaded, so a failed load leaves the joystick without
  // that image and with its former radius.
  removeFromParent(slot.get());
  const std::string path = "assets/data/" + name + scaleSuffix(Engine::SCALE);
  core::Ref<platform::display::BitmapData> data = platform::assets::getBitmapData(path);
  if (!data) {
    DD_TRACE("Could not load joystick image: " + path);
    slot = nullptr;
    return;
  }
  slot = core::make<Bitmap>(data);
  centreOn(slot.get(), j->center);
  if (Engine* engine = Engine::engine.get(); engine && engine->root) engine->root->addChild(slot);
  // The inner radius is the outer one less half the knob's width: images 100 and 40 wide give 50
  // and 30, so the knob travels 20. Loading another outer image alone keeps the inner radius and
  // so changes the travel.
  if (outer)
    j->outerRadius = slot->width() / 2;
  else
    j->innerRadius = j->outerRadius - slot->width() / 2;
}

void Joystick::setJoystickAlpha(int32_t id, bool outer, double alpha, bool released) {
  Joystick* j = find(id);
  if (!j) return;
  if (released) {
    (outer ? j->outerAlphaWhenReleased : j->innerAlphaWhenReleased) = alpha;
    // The released value shows at once, whereas the pressed one waits for the next press.
    if (Bitmap* image = (outer ? j->outerImage : j->innerImage).get()) image->setAlpha(alpha);
  } else {
    (outer ? j->outerAlphaWhenPressed : j->innerAlphaWhenPressed) = alpha;
  }
}

void Joystick::resetStatics() {
  // Dropped joysticks stop listening at once.
  if (joystickMap)
    for (auto& [key, value] : *joystickMap)
      if (auto* j = value.as<Joystick>()) j->dropListeners();
  joystickMap = nullptr;
  fixedCenter = 0;
  showWherePressed = 1;
  viewOffsetX = viewOffsetY = 0;
  // Makes the next start read the view offsets from the engine again.
  initialized = false;
}

// ---- by name ----

namespace {

// A flag argument: absent or null takes the default.
bool flagAt(core::Args a, size_t i, bool fallback) {
  const core::Dynamic& v = core::arg(a, i);
  return v.isNull() ? fallback : v.toBool();
}
// An absent or null number takes the fallback, which is 0 unless the caller names another, as the
// alpha call does.
double numberAt(core::Args a, size_t i, double fallback = 0) {
  const core::Dynamic& v = core::arg(a, i);
  return v.isNull() ? fallback : v.toFloat();
}
int32_t idAt(core::Args a) { return core::arg(a, 0).toInt(); }

}  // namespace

// Makes the class reachable by name. Calls whose arguments have defaults go through small
// functions that fill them in; the others are registered directly.
void Joystick::registerClass() {
  using core::Args;
  using core::Dynamic;
  core::ClassBuilder<Joystick>(staticClass())
      .parent<platform::display::Sprite>()
      .ctor<>()
      // The centre and the touch region read by name as copies.
      .computed("center", [](const Joystick& j) { return Dynamic(core::make<utils::PointObject>(j.center)); })
      .field("outerRadius", &Joystick::outerRadius)
      .field("innerRadius", &Joystick::innerRadius)
      .computed("joystickBounds",
                [](const Joystick& j) {
                  // A joystick without a touch region reads as null.
                  if (!j.joystickBounds) return Dynamic();
                  auto r = core::make<core::StringMap>();
                  r->set("x", Dynamic(j.joystickBounds->x));
                  r->set("y", Dynamic(j.joystickBounds->y));
                  r->set("width", Dynamic(j.joystickBounds->width));
                  r->set("height", Dynamic(j.joystickBounds->height));
                  return Dynamic(r);
                })
      .field("joystickTouchID", &Joystick::joystickTouchID)
      .field("id", &Joystick::id)
      .field("joystickDistance", &Joystick::joystickDistance)
      .field("joystickDirection", &Joystick::joystickDirection)
      .field("joystickDefaultDirection", &Joystick::joystickDefaultDirection)
      .field("joystickType", &Joystick::joystickType)
      .field("hideWhenReleased", &Joystick::hideWhenReleased)
      .field("outerImage", &Joystick::outerImage)
      .field("innerImage", &Joystick::innerImage)
      .field("outerAlphaWhenReleased", &Joystick::outerAlphaWhenReleased)
      .field("outerAlphaWhenPressed", &Joystick::outerAlphaWhenPressed)
      .field("innerAlphaWhenReleased", &Joystick::innerAlphaWhenReleased)
      .field("innerAlphaWhenPressed", &Joystick::innerAlphaWhenPressed)
      .field("isPressed", &Joystick::isPressed)
      .method("start", &Joystick::start)
      .method("stop", &Joystick::stop)
      .method("onBegin", &Joystick::onBegin)
      .method("onMove", &Joystick::onMove)
      .method("onEnd", &Joystick::onEnd)
      .dynamicMethod("onTouchBegin", touchHandler<&Joystick::onBegin>)
      .dynamicMethod("onTouchMove", touchHandler<&Joystick::onMove>)
      .dynamicMethod("onTouchEnd", touchHandler<&Joystick::onEnd>)
      .dynamicMethod("onMouseDown", mouseHandler<&Joystick::onBegin>)
      .dynamicMethod("onMouseMove", mouseHandler<&Joystick::onMove>)
      .dynamicMethod("onMouseUp", mouseHandler<&Joystick::onEnd>)
      .staticField("joystickMap", &joystickMap)
      .staticField("fixedCenter", &fixedCenter)
      .staticField("showWherePressed", &showWherePressed)
      .staticField("viewOffsetX", &viewOffsetX)
      .staticField("viewOffsetY", &viewOffsetY)
      .staticField("initialized", &initialized)
      .staticFunction("addJoystick",
                      [](Args a) {
                        // Missing numbers become 0, and the joystick stays visible unless the last
                        // argument says otherwise.
                        addJoystick(idAt(a), numberAt(a, 1), numberAt(a, 2), core::arg(a, 3).toInt(), numberAt(a, 4),
                                    numberAt(a, 5), numberAt(a, 6), numberAt(a, 7), flagAt(a, 8, false));
                        return Dynamic();
                      })
      .staticMethod("removeJoystick", &removeJoystick)
      .staticFunction("getJoystickDisDir", [](Args a) { return Dynamic(getJoystickDisDir(idAt(a), flagAt(a, 1, true))); })
      .staticFunction("setJoystickCenter",
                      [](Args a) {
                        setJoystickCenter(idAt(a), numberAt(a, 1), numberAt(a, 2));
                        return Dynamic();
                      })
      .staticFunction("getJoystickCenter", [](Args a) { return Dynamic(getJoystickCenter(idAt(a), flagAt(a, 1, true))); })
      .staticFunction("setJoystickRadius",
                      [](Args a) {
                        // Without a flag the outer radius is set.
                        setJoystickRadius(idAt(a), flagAt(a, 1, true), numberAt(a, 2));
                        return Dynamic();
                      })
      .staticFunction("getJoystickRadius", [](Args a) { return Dynamic(getJoystickRadius(idAt(a), flagAt(a, 1, true))); })
      .staticMethod("alwaysHideRJ", &alwaysHideRJ)
      .staticMethod("setDefaultDirection", &setDefaultDirection)
      .staticMethod("isJoystickPressed", &isJoystickPressed)
      .staticFunction("setTouchRegionForRJ",
                      [](Args a) {
                        setTouchRegionForRJ(idAt(a), numberAt(a, 1), numberAt(a, 2), numberAt(a, 3), numberAt(a, 4));
                        return Dynamic();
                      })
      .staticMethod("getTouchRegionPropertyForRJ", &getTouchRegionPropertyForRJ)
      .staticFunction("setJoystickImage",
                      [](Args a) {
                        // Without a flag the inner image is the one replaced.
                        setJoystickImage(idAt(a), flagAt(a, 1, false), core::arg(a, 2).toString());
                        return Dynamic();
                      })
      .staticFunction("setJoystickAlpha",
                      [](Args a) {
                        // With only an id this sets the outer image's released alpha to 1.
                        setJoystickAlpha(idAt(a), flagAt(a, 1, true), numberAt(a, 2, 1), flagAt(a, 3, true));
                        return Dynamic();
                      })
      .staticMethod("resetStatics", &resetStatics);
}

}  // namespace com::tessary::models
