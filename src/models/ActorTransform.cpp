// Where an actor is and how it is drawn: its position in every physics mode
// (the collision box corner, the origin, the centre, the screen position),
// following, its origin point and angle, the tween callbacks, the drawing
// transform with smooth motion, and the on-screen and in-scene tests.
#include <cmath>

#include "box2D/dynamics/B2Body.h"
#include "engine/Config.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/PhysicsMode.h"
#include "models/actor/ActorTweenProperties.h"
#include "utils/Utils.h"

namespace com::tessary::models {

using box2D::common::math::B2Vec2;
using utils::Utils;

namespace {
// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3. Rounding thus stays even as an actor crosses zero.
double roundPixel(double v) { return std::floor(v + 0.5); }
}  // namespace

// ---- reading the position ----

double Actor::getX(bool round) const {
  // Returns the left edge of the box. realX is the position of the origin point, so half the width
  // and the origin's offset from the centre come off: realX 100, half width 16 and offset -16 give
  // 100 - 16 + 16 = 100. In normal physics the body's position is converted to pixels first, and
  // an actor without a body yields 0.
  double v = 0;
  const double ox = currOffset ? currOffset->x : 0;
  if (Engine::NO_PHYSICS || physicsMode != PhysicsMode::NORMAL_PHYSICS)
    v = realX - halfWidth() - ox;
  else if (!body)
    return 0;
  else if (isRegion || isTerrainRegion)
    v = Engine::toPixelUnits(body->getPosition().x) - cacheWidth * 0.5;
  else
    v = body->getPosition().x * Engine::physicsScale - halfWidth() - ox;
  return round ? roundPixel(v) : v;
}

// Works as getX does, on the top edge.
double Actor::getY(bool round) const {
  double v = 0;
  const double oy = currOffset ? currOffset->y : 0;
  if (Engine::NO_PHYSICS || physicsMode != PhysicsMode::NORMAL_PHYSICS)
    v = realY - halfHeight() - oy;
  else if (!body)
    return 0;
  else if (isRegion || isTerrainRegion)
    v = Engine::toPixelUnits(body->getPosition().y) - cacheHeight * 0.5;
  else
    v = body->getPosition().y * Engine::physicsScale - halfHeight() - oy;
  return round ? roundPixel(v) : v;
}

// Takes the origin's offset off the real position to get the centre. Only the normal physics
// result is rounded; the other modes can return fractions.
double Actor::getXCenter() const {
  const double ox = currOffset ? currOffset->x : 0;
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS) return realX - ox;
  if (!body) return 0;
  return roundPixel(Engine::toPixelUnits(body->getWorldCenter().x) - ox);
}

double Actor::getYCenter() const {
  const double oy = currOffset ? currOffset->y : 0;
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS) return realY - oy;
  if (!body) return 0;
  return roundPixel(Engine::toPixelUnits(body->getWorldCenter().y) - oy);
}

// The camera is kept in scaled pixels, so it is divided by SCALE before it is taken from the scene
// position. HUD actors do not follow the camera and skip this.
double Actor::getScreenX() const { return isHUD ? getX(true) : getX(true) - Engine::cameraX / Engine::SCALE; }
double Actor::getScreenY() const { return isHUD ? getY(true) : getY(true) - Engine::cameraY / Engine::SCALE; }

// ---- setting the position ----

void Actor::resetReal(double x, double y) {
  // Sets the real position directly, without a move or collision test, and places the box to
  // match.
  realX = x;
  realY = y;
  placeBox();
}

// Takes the top left corner and turns it into the real position, the reverse of getX and getY.
// Minimal physics writes the position directly. Simple physics goes through moveActorBy, so an
// obstacle may stop the actor short when collision is on. Normal physics places the body and
// zeroes its velocity only if resetSpeed is set.
void Actor::setXY(double x, double y, bool resetSpeed, bool noCollision) {
  const double ox = currOffset ? currOffset->x : 0, oy = currOffset ? currOffset->y : 0;
  if (physicsMode == PhysicsMode::MINIMAL_PHYSICS) {
    realX = halfWidth() + x + ox;
    realY = halfHeight() + y + oy;
    placeBox();
  } else if (physicsMode == PhysicsMode::SIMPLE_PHYSICS) {
    // moveActorBy takes a distance, so the current real position is subtracted from the target.
    // Collision is tested only if the caller allows it and continuousCollision is on.
    moveActorBy(halfWidth() + x + ox - realX, halfHeight() + y + oy - realY, noCollision || !continuousCollision);
    if (colX == 0 && colY == 0) placeBox();
  } else if (body) {
    if (isRegion || isTerrainRegion)
      dummy.set(Engine::toPhysicalUnits(x), Engine::toPhysicalUnits(y));
    else
      dummy.set(Engine::toPhysicalUnits(halfWidth() + x + ox), Engine::toPhysicalUnits(halfHeight() + y + oy));
    body->setPosition(dummy);
    if (resetSpeed) body->setLinearVelocity(zero);
  }
  // With snapOnSet the drawn position jumps along, so smooth motion has no gap to close after a
  // placement.
  if (snapOnSet) {
    drawX = realX;
    drawY = realY;
  }
  updateMatrix = true;
}

// Changes one axis only: the simple mode move is 0 in y, and the body keeps its current y.
void Actor::setX(double x, bool resetSpeed, bool noCollision) {
  const double ox = currOffset ? currOffset->x : 0;
  if (physicsMode == PhysicsMode::MINIMAL_PHYSICS) {
    realX = halfWidth() + x + ox;
    placeBox();
  } else if (physicsMode == PhysicsMode::SIMPLE_PHYSICS) {
    moveActorBy(halfWidth() + x + ox - realX, 0, noCollision || !continuousCollision);
  } else if (body) {
    if (!isRegion && !isTerrainRegion) x = halfWidth() + x + ox;
    dummy.set(Engine::toPhysicalUnits(x), body->getPosition().y);
    body->setPosition(dummy);
    if (resetSpeed) body->setLinearVelocity(zero);
  }
  if (snapOnSet) {
    drawX = realX;
    drawY = realY;
  }
  updateMatrix = true;
}

void Actor::setY(double y, bool resetSpeed, bool noCollision) {
  const double oy = currOffset ? currOffset->y : 0;
  if (physicsMode == PhysicsMode::MINIMAL_PHYSICS) {
    realY = halfHeight() + y + oy;
    placeBox();
  } else if (physicsMode == PhysicsMode::SIMPLE_PHYSICS) {
    moveActorBy(0, halfHeight() + y + oy - realY, noCollision || !continuousCollision);
  } else if (body) {
    // The parameter is reused: from here y is the body's position in pixels, not the top edge.
    if (!isRegion && !isTerrainRegion) y = halfHeight() + y + oy;
    dummy.set(body->getPosition().x, Engine::toPhysicalUnits(y));
    body->setPosition(dummy);
    if (resetSpeed) body->setLinearVelocity(zero);
  }
  if (snapOnSet) {
    drawX = realX;
    drawY = realY;
  }
  updateMatrix = true;
}

// Converts the centre to a left edge using getWidth: 100 with a width of 32 becomes 84.
void Actor::setXCenter(double x) { setX(x - getWidth() * 0.5); }
void Actor::setYCenter(double y) { setY(y - getHeight() * 0.5); }
// The reverse of getScreenX: the camera is added back in scene units, except for HUD actors.
void Actor::setScreenX(double x) { setX(isHUD ? x : x + Engine::cameraX / Engine::SCALE); }
void Actor::setScreenY(double y) { setY(isHUD ? y : y + Engine::cameraY / Engine::SCALE); }

// With the real position set to (x, y) first, the simple mode move left in setXY is only half the
// size plus the offset, however far away the target is. Collision is off for it.
void Actor::setLocation(double x, double y) {
  realX = x;
  realY = y;
  setXY(x, y, false, true);
}

// In normal physics both actors need a body, otherwise nothing happens. In the other modes the
// move ignores collision, so obstacles do not hold the follower back.
void Actor::follow(Actor* other) {
  if (!other) return;
  if (physicsMode == PhysicsMode::NORMAL_PHYSICS) {
    if (body && other->body) body->setPosition(other->body->getWorldCenter());
    return;
  }
  moveActorBy(other->getXCenter() - realX, other->getYCenter() - realY, true, false);
}

// The offset is in pixels, so it is converted to physical units before it is added to a body
// position.
void Actor::followWithOffset(Actor* other, int32_t offsetX, int32_t offsetY) {
  if (!other) return;
  if (physicsMode == PhysicsMode::NORMAL_PHYSICS) {
    if (!body || !other->body) return;
    const B2Vec2& c = other->body->getWorldCenter();
    const B2Vec2 target(c.x + Engine::toPhysicalUnits(offsetX), c.y + Engine::toPhysicalUnits(offsetY));
    body->setPosition(target);
    return;
  }
  moveActorBy(other->getXCenter() + offsetX - realX, other->getYCenter() + offsetY - realY, true, false);
}

// ---- origin and angle ----

void Actor::setOriginPoint(int32_t x, int32_t y) {
  if (!currOffset) return;
  const bool normal = physicsMode == PhysicsMode::NORMAL_PHYSICS;
  if (normal && !body) return;
  // The work is done in physical units in each mode; outside normal physics the result is
  // converted back at the end.
  B2Vec2 pos = normal ? body->getPosition() : B2Vec2(Engine::toPhysicalUnits(realX), Engine::toPhysicalUnits(realY));
  const double oldX = currOffset->x, oldY = currOffset->y;
  const double a = normal ? body->getAngle() : realAngle * Utils::RAD;
  // The angle is cut to whole degrees, so a turn of less than one degree skips the correction for
  // rotation.
  const int32_t deg = core::truncToInt(a * Utils::DEG);
  const double nx = core::truncToInt(x - cacheWidth * 0.5), ny = core::truncToInt(y - cacheHeight * 0.5);
  // On a rotated actor the real position moves with the origin so that the
  // drawn frame stays where it was.
  if (currOrigin && (nx != core::truncToInt(oldX) || ny != core::truncToInt(oldY)) && deg != 0) {
    // (A, B) is where the box centre lands when turned about the old origin, (E, F) the same about
    // the new one. Take a 32 by 32 box at 90 degrees whose origin goes from (16, 16) to (0, 16):
    // A, B is 16, 16 and E, F is 0, 32, a shift of (16, -16). The offset change below adds (-16,
    // 0), so the origin moves by (0, -16) and the centre stays put.
    const double u = oldX, v = oldY, r = std::sqrt(u * u + v * v);
    const double A = std::floor(std::cos(std::atan2(-v, -u) + a) * r + currOrigin->x + 0.5);
    const double B = std::floor(std::sin(std::atan2(-v, -u) + a) * r + currOrigin->y + 0.5);
    const double D = std::sqrt(nx * nx + ny * ny);
    const double E = std::floor(std::cos(std::atan2(-ny, -nx) + a) * D + x + 0.5);
    const double F = std::floor(std::sin(std::atan2(-ny, -nx) + a) * D + y + 0.5);
    pos.x += Engine::toPhysicalUnits(A - E);
    pos.y += Engine::toPhysicalUnits(B - F);
  }
  if (currOrigin) currOrigin->setTo(x, y);
  currOffset->setTo(nx, ny);
  // This needs the old offset, which is why it was copied before setTo overwrote it.
  pos.x += Engine::toPhysicalUnits(nx - oldX);
  pos.y += Engine::toPhysicalUnits(ny - oldY);
  if (normal) {
    body->setPosition(pos);
  } else {
    realX = Engine::toPixelUnits(pos.x);
    realY = Engine::toPixelUnits(pos.y);
  }
  resetOrigin = true;
}

// realAngle is kept in degrees and the body's angle in radians, so each branch converts only the
// unit it does not store.
void Actor::setAngle(double angle, bool inRadians) {
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS)
    realAngle = inRadians ? angle * Utils::DEG : angle;
  else if (body)
    body->setAngle(inRadians ? angle : angle * Utils::RAD);
  updateMatrix = true;
}

// ---- tween callbacks ----

void Actor::tweenCallbacks() {
  // tweenProps and its four tweens must exist by now, as nothing here checks them. The callbacks
  // share the one link to this actor.
  tweenLink_ = core::make<utils::motion::OwnerLink<Actor>>(this);
  tweenProps->xy->onUpdate = utils::motion::linkedCallback(tweenLink_, &Actor::updateTweenXY);
  tweenProps->angle->onUpdate = utils::motion::linkedCallback(tweenLink_, &Actor::updateTweenAngle);
  tweenProps->alpha->onUpdate = utils::motion::linkedCallback(tweenLink_, &Actor::updateTweenAlpha);
  tweenProps->realScaleXY->onUpdate = utils::motion::linkedCallback(tweenLink_, &Actor::updateTweenScaleXY);
}

void Actor::updateTweenXY() {
  if (!tweenProps) return;
  auto& xy = *tweenProps->xy;
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS) {
    // Collision is always requested here, whereas setXY would drop it when continuousCollision is
    // off. The tween values are top left corners, hence the distance from the unrounded getX and
    // getY.
    moveActorBy(xy.value1 - getX(false), xy.value2 - getY(false), false);
    updateMatrix = true;
  } else {
    setXY(xy.value1, xy.value2, false, false);
  }
  // Places the box once more at the end of the tween.
  if (xy.finished && currOffset) placeBox();
}

void Actor::updateTweenAngle() {
  if (!tweenProps) return;
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS)
    realAngle = tweenProps->angle->value;
  else if (body)
    body->setAngle(tweenProps->angle->value * Utils::RAD);
  updateMatrix = true;
}

void Actor::updateTweenAlpha() {
  if (tweenProps) setAlpha(tweenProps->alpha->value);
}

void Actor::updateTweenScaleXY() {
  if (!tweenProps) return;
  realScaleX = tweenProps->realScaleXY->value1;
  realScaleY = tweenProps->realScaleXY->value2;
  // The body has to follow the new scale, which setting the two fields alone does not do.
  updateBodyScale();
}

// ---- the drawing transform ----

namespace {
// One axis of smooth motion: the drawn value closes a share of the gap, at
// least minMove, and jumps over gaps beyond maxMove or within minMove.
double smoothStep(double drawn, double real, double multiplier, double minMove, double maxMove, double& gap) {
  // The gap is handed back as it was before this step. With multiplier 0.25, minMove 1 and maxMove
  // 100, a gap of 40 moves 10, a gap of 2 moves the minimum of 1, and gaps of 200 or 0.5 land on
  // the real value.
  gap = real - drawn;
  if (gap > minMove) {
    if (multiplier * gap > minMove) return gap > maxMove ? real : drawn + multiplier * gap;
    return drawn + minMove;
  }
  // The same rule mirrored for negative gaps, where the multiplied gap is negative too and so is
  // added.
  if (gap < -minMove) {
    if (multiplier * gap < -minMove) return gap < -maxMove ? real : drawn + multiplier * gap;
    return drawn - minMove;
  }
  return real;
}
}  // namespace

void Actor::updateDrawingMatrix(bool force) {
  // A paused actor keeps its last matrix unless the caller forces a new one.
  if (paused && !force) return;
  if (smoothMove) {
    // The first smooth step starts at the real position, otherwise the actor would glide in from
    // wherever drawX and drawY stood.
    if (!firstMove) {
      drawX = realX;
      drawY = realY;
      firstMove = true;
    }
    drawX = smoothStep(drawX, realX, moveMultiplier, minMove, maxMove, moveXDistance);
    drawY = smoothStep(drawY, realY, moveMultiplier, minMove, maxMove, moveYDistance);
  } else if (physicsMode != PhysicsMode::NORMAL_PHYSICS) {
    drawX = realX;
    drawY = realY;
  } else if (body) {
    drawX = body->getPosition().x * Engine::physicsScale;
    drawY = body->getPosition().y * Engine::physicsScale;
  }
  const double ox = currOrigin ? currOrigin->x : 0, oy = currOrigin ? currOrigin->y : 0;
  // The origin relative to the box centre, in scaled pixels: SCALE 2, width 32 and origin x 0 give
  // 2 * (0 - 16) = -32.
  const double tx = Engine::SCALE * (ox - cacheWidth / 2), ty = Engine::SCALE * (oy - cacheHeight / 2);
  if (transformPoint) transformPoint->setTo(tx, ty);
  transformMatrix.identity();
  // The order is fixed: the origin moves to zero so that scaling and rotation turn about it, and
  // scaling precedes rotation because an uneven scale after it would skew the picture. The move to
  // the scene position comes last, so it is neither scaled nor rotated.
  transformMatrix.translate(-tx, -ty);
  transformMatrix.scale(realScaleX, realScaleY);
  if (realAngle != 0) transformMatrix.rotate(realAngle * Utils::RAD);
  // Only the matrix gets the snapped value; drawX and drawY keep their fractions, so slow smooth
  // motion is not lost to rounding.
  const double dx = Config::pixelsnap ? roundPixel(drawX) : drawX;
  const double dy = Config::pixelsnap ? roundPixel(drawY) : drawY;
  transformMatrix.translate(dx * Engine::SCALE, dy * Engine::SCALE);
  // Without a separate display object the actor itself takes the matrix.
  if (!transformObj) transformObj = this;
  transformObj->setMatrix(transformMatrix);
}

// ---- screen and scene ----

bool Actor::isOnScreen() const {
  // An actor in normal physics without an active body counts as off screen wherever it is.
  if (physicsMode == PhysicsMode::NORMAL_PHYSICS && !(body && body->isActive())) return false;
  const double x = getX(true), y = getY(true);
  const double cx = Engine::cameraX / Engine::SCALE, cy = Engine::cameraY / Engine::SCALE;
  // Left and top edges are inclusive, right and bottom exclusive. With the camera at 0, no padding
  // and a screen 640 wide, an actor 32 wide is on screen at x = -32 but not at x = 640.
  return x + cacheWidth >= cx - Engine::paddingLeft && y + cacheHeight >= cy - Engine::paddingTop &&
         x < cx + Engine::screenWidth + Engine::paddingRight && y < cy + Engine::screenHeight + Engine::paddingBottom;
}

bool Actor::isInScene() const {
  if (physicsMode == PhysicsMode::NORMAL_PHYSICS && !(body && body->isActive())) return false;
  const double x = getX(true), y = getY(true);
  // The same edge rules against the scene's size, with no camera or padding.
  return x + cacheWidth >= 0 && y + cacheHeight >= 0 && x < Engine::sceneWidth && y < Engine::sceneHeight;
}

}  // namespace com::tessary::models
