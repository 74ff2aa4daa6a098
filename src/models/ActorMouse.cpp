// Whether the mouse is over the actor (its scaled, rotated box, the layer's
// scrolling and the HUD taken into account), and the tweens that move, turn,
// fade and scale it over time.
#include <cmath>

#include "box2D/dynamics/B2Body.h"
#include "engine/Engine.h"
#include "input/Input.h"
#include "models/Actor.h"
#include "models/PhysicsMode.h"
#include "models/actor/ActorTweenProperties.h"
#include "models/scene/Layer.h"
#include "platform/display/Sprite.h"
#include "utils/Utils.h"

namespace com::tessary::models {

using utils::Utils;

bool Actor::isMouseOver() {
  double mx = 0, my = 0;
  if (isHUD) {
    const double hx = engine && engine->hudLayer ? engine->hudLayer->x() : 0;
    const double hy = engine && engine->hudLayer ? engine->hudLayer->y() : 0;
    mx = (Input::mouseX - hx) / Engine::SCALE;
    my = (Input::mouseY - hy) / Engine::SCALE;
  } else {
    // The camera's shift is scaled by the layer's scroll factor: with cameraX 200 and factor 0.5,
    // a mouse at 50 stands at 150 before the division by SCALE.
    const double fx = layer ? layer->scrollFactorX : 1, fy = layer ? layer->scrollFactorY : 1;
    mx = (Input::mouseX + Engine::cameraX * fx) / Engine::SCALE;
    my = (Input::mouseY + Engine::cameraY * fy) / Engine::SCALE;
  }
  // A negative scale mirrors the image but covers the same area, so the size alone counts.
  const double sx = std::abs(realScaleX), sy = std::abs(realScaleY);
  const double ox = currOrigin ? currOrigin->x : 0, oy = currOrigin ? currOrigin->y : 0;
  const double w = cacheWidth, h = cacheHeight;
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS && (ox != w * 0.5 || oy != h * 0.5)) placeBox();
  // The box grows around the origin, not its corner. With colX 100, w 40, ox 20 and sx 2, left is
  // 80 and right is 160: twice as wide, with the origin still at 120.
  double left = colX - (sx - 1) * ox, top = colY - (sy - 1) * oy;
  double right = left + w + (sx - 1) * ox + (sx - 1) * (w - ox);
  double bottom = top + h + (sy - 1) * oy + (sy - 1) * (h - oy);
  const double rot = rotation();
  if (rot != 0 || std::isnan(rot)) {
    const double px = left + sx * ox, py = top + sy * oy;
    const double dx = mx - px, dy = my - py, t = rot * Utils::RAD;
    // The mouse is turned back by the actor's angle around the origin, so the box can stay upright
    // for the test. A NaN angle makes mx and my NaN, and the comparisons below then give false.
    mx = px + std::cos(t) * dx + std::sin(t) * dy;
    my = py - std::sin(t) * dx + std::cos(t) * dy;
  }
  if (isHUD && engine && !engine->isHUDZoomable && engine->zoomMultiplier != 0) {
    // A zero multiplier is skipped above, as it would divide by zero. With 2, a box from 80 to 160
    // becomes 40 to 80.
    const double z = engine->zoomMultiplier;
    left /= z, top /= z, right /= z, bottom /= z;
  }
  // Left and top edges belong to the box, right and bottom do not, so of two boxes side by side
  // just one has the mouse on their shared edge.
  return left <= mx && top <= my && mx < right && my < bottom;
}

bool Actor::isMouseHover() { return isMouseOver() && !Input::mouseDown; }
bool Actor::isMouseDown() { return isMouseOver() && Input::mouseDown; }
bool Actor::isMousePressed() { return isMouseOver() && Input::mousePressed; }
bool Actor::isMouseReleased() { return isMouseOver() && Input::mouseReleased; }

// ---- tweens ----

namespace {
// Fractions of a millisecond are cut off, not rounded: 0.0019 seconds gives 1.
int32_t millis(double seconds) { return core::truncToInt(seconds * 1000); }
}  // namespace

double Actor::currentDegrees() const {
  if (physicsMode == PhysicsMode::NORMAL_PHYSICS && body) return body->getAngle() * Utils::DEG;
  return realAngle;
}

void Actor::fadeTo(double value, double duration, const Easing& easing) {
  if (tweenProps) tweenProps->alpha->tween(alpha(), value, easing, millis(duration));
}

void Actor::growTo(double scaleX, double scaleY, double duration, const Easing& easing) {
  if (tweenProps) tweenProps->realScaleXY->tween(realScaleX, scaleX, realScaleY, scaleY, easing, millis(duration));
}

void Actor::spinTo(double angle, double duration, const Easing& easing) {
  if (tweenProps) tweenProps->angle->tween(currentDegrees(), angle, easing, millis(duration));
}

void Actor::spinBy(double angle, double duration, const Easing& easing) {
  // Read once, so start and end of the tween differ by the angle asked for.
  const double start = currentDegrees();
  if (tweenProps) tweenProps->angle->tween(start, start + angle, easing, millis(duration));
}

void Actor::moveTo(double x, double y, double duration, const Easing& easing) {
  if (tweenProps) tweenProps->xy->tween(getX(false), x, getY(false), y, easing, millis(duration));
}

void Actor::moveBy(double dx, double dy, double duration, const Easing& easing) {
  const double x = getX(false), y = getY(false);
  if (tweenProps) tweenProps->xy->tween(x, x + dx, y, y + dy, easing, millis(duration));
}

}  // namespace com::tessary::models
