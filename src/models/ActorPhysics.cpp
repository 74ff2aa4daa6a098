// The actor's velocity, angle, forces and physical properties: on the body
// in the normal mode, on the actor's own speeds and flags without one.
#include <cmath>

#include "box2D/dynamics/B2Body.h"
#include "box2D/dynamics/B2Fixture.h"
#include "engine/Engine.h"
#include "models/Actor.h"
#include "models/PhysicsMode.h"
#include "utils/Utils.h"

namespace com::tessary::models {

using utils::Utils;

namespace {
// Both tests are needed: an actor in normal mode may have no body, and the callers below go
// straight to it.
bool hasBody(const Actor& a) { return a.physicsMode == PhysicsMode::NORMAL_PHYSICS && a.body; }
}  // namespace

// ---- linear velocity ----

double Actor::getXVelocity() const {
  // In the simple modes the speed lives on the actor, where internalUpdate turns it into steps. In
  // normal mode the body owns it, and 0 stands in when there is none.
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS) return xSpeed;
  return body ? body->getLinearVelocity().x : 0;
}

double Actor::getYVelocity() const {
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS) return ySpeed;
  return body ? body->getLinearVelocity().y : 0;
}

void Actor::setXVelocity(double v) {
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS) {
    xSpeed = v;
  } else if (body) {
    // Written into the body's own vector first, so a static body takes it too.
    B2Vec2& velocity = body->getLinearVelocity();
    velocity.x = v;
    body->setLinearVelocity(velocity);
    // A sleeping body is left out of the world's step, so it is woken to make the new speed show.
    body->setAwake(true);
  }
}

void Actor::setYVelocity(double v) {
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS) {
    ySpeed = v;
  } else if (body) {
    B2Vec2& velocity = body->getLinearVelocity();
    velocity.y = v;
    body->setLinearVelocity(velocity);
    body->setAwake(true);
  }
}

void Actor::setVelocity(double angle, double speed) {
  // The angle is in degrees and both parts of the old velocity are replaced: 90 with speed 10
  // gives x about 0 and y 10.
  const double r = angle * Utils::RAD;
  setXVelocity(std::cos(r) * speed);
  setYVelocity(std::sin(r) * speed);
}

void Actor::accelerateX(double a) { setXVelocity(getXVelocity() + a); }
void Actor::accelerateY(double a) { setYVelocity(getYVelocity() + a); }

void Actor::accelerate(double angle, double a) {
  const double r = angle * Utils::RAD;
  setXVelocity(getXVelocity() + std::cos(r) * a);
  setYVelocity(getYVelocity() + std::sin(r) * a);
}

// ---- angle and angular velocity ----

double Actor::getAngle() const {
  // The simple modes keep degrees in realAngle and the body keeps radians, so each getter converts
  // the one that is not in its unit.
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS) return realAngle * Utils::RAD;
  return body ? body->getAngle() : 0;
}

double Actor::getAngleInDegrees() const {
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS) return realAngle;
  return body ? body->getAngle() * Utils::DEG : 0;
}

void Actor::rotate(double angle, bool inRadians) {
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS)
    realAngle += inRadians ? angle * Utils::DEG : angle;
  else if (body)
    body->setAngle(body->getAngle() + (inRadians ? angle : angle * Utils::RAD));
}

double Actor::getAngularVelocity() const {
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS) return rSpeed * Utils::RAD;
  return body ? body->getAngularVelocity() : 0;
}

void Actor::setAngularVelocity(double w) {
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS) {
    // rSpeed is in degrees per second, while callers pass and receive radians: a w of 3.14159 is
    // stored as about 180.
    rSpeed = w * Utils::DEG;
  } else if (body) {
    body->setAngularVelocity(w);
    body->setAwake(true);
  }
}

void Actor::changeAngularVelocity(double dw) {
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS) {
    rSpeed += dw * Utils::DEG;
  } else if (body) {
    body->setAngularVelocity(body->getAngularVelocity() + dw);
    body->setAwake(true);
  }
}

// ---- forces and impulses ----

namespace {
enum class Kick { Force, Impulse };

void kick(Actor& a, double dirX, double dirY, double magnitude, Kick kind) {
  if (a.physicsMode != PhysicsMode::NORMAL_PHYSICS) {
    // The direction is cut to length 1, so its length does not matter. With (3, 4) and magnitude
    // 50 an impulse adds 30 and 40 to the speeds, a force 0.3 and 0.4. The mass plays no part
    // here. The vector is the actor's shared scratch space, so its old value is lost.
    a.dummy.set(dirX, dirY);
    a.dummy.normalize();
    const double f = kind == Kick::Force ? 0.01 : 1.0;
    a.xSpeed += a.dummy.x * magnitude * f;
    a.ySpeed += a.dummy.y * magnitude * f;
    return;
  }
  // A zero vector has no direction to normalize, so the body is left alone.
  if (!a.body || (dirX == 0 && dirY == 0)) return;
  a.dummy.set(dirX, dirY);
  a.dummy.normalize();
  a.dummy.multiply(magnitude);
  // Both act at the centre of mass, so they move the body without turning it.
  if (kind == Kick::Force)
    a.body->applyForce(a.dummy, a.body->getWorldCenter());
  else
    a.body->applyImpulse(a.dummy, a.body->getWorldCenter());
}
}  // namespace

void Actor::push(double dirX, double dirY, double magnitude) { kick(*this, dirX, dirY, magnitude, Kick::Force); }
void Actor::applyImpulse(double dirX, double dirY, double magnitude) {
  kick(*this, dirX, dirY, magnitude, Kick::Impulse);
}
void Actor::pushInDirection(double angle, double speed) {
  const double r = angle * Utils::RAD;
  push(std::cos(r), std::sin(r), speed);
}
void Actor::applyImpulseInDirection(double angle, double speed) {
  const double r = angle * Utils::RAD;
  applyImpulse(std::cos(r), std::sin(r), speed);
}

void Actor::applyTorque(double torque) {
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS) {
    if (!fixedRotation) rSpeed -= torque;
  } else if (body) {
    body->applyTorque(torque);
    body->setAwake(true);
  }
}

// ---- size and physical properties ----

double Actor::getPhysicsWidth() const { return cacheWidth / Engine::physicsScale; }
// From pixels to physics units: at a scale of 10, a height of 32 is 3.2.
double Actor::getPhysicsHeight() const { return cacheHeight / Engine::physicsScale; }

void Actor::enableRotation() {
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS)
    fixedRotation = false;
  else if (body)
    body->setFixedRotation(false);
}

// In the simple modes this also turns the actor back to 0, since internalUpdate clears realAngle
// and rSpeed while the flag is set.
void Actor::disableRotation() {
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS)
    fixedRotation = true;
  else if (body)
    body->setFixedRotation(true);
}

void Actor::setIgnoreGravity(bool value) {
  // The actor's flag is set in both modes, the body's just when there is one to take it.
  ignoreGravity = value;
  if (hasBody(*this)) body->setIgnoreGravity(value);
}

bool Actor::ignoresGravity() const {
  if (physicsMode != PhysicsMode::NORMAL_PHYSICS) return ignoreGravity;
  return body && body->isIgnoringGravity();
}

double Actor::getFriction() const {
  // The getters read the first fixture in the list, so with several fixtures that differ, the
  // others do not show here.
  const auto* f = hasBody(*this) ? body->getFixtureList() : nullptr;
  return f ? f->m_friction : 0;
}

double Actor::getBounciness() const {
  const auto* f = hasBody(*this) ? body->getFixtureList() : nullptr;
  return f ? f->m_restitution : 0;
}

void Actor::setFriction(double v) {
  if (hasBody(*this)) body->setFriction(v);
}
void Actor::setBounciness(double v) {
  if (hasBody(*this)) body->setBounciness(v);
}
double Actor::getMass() const { return hasBody(*this) && md ? md->value().mass : 0; }
double Actor::getAngularMass() const { return hasBody(*this) && md ? md->value().I : 0; }

void Actor::setMass(double v) {
  // Mass and inertia travel to the body together in md, so changing one there first keeps the
  // other as it was. Without md nothing is set and the getters answer 0.
  if (!hasBody(*this) || !md) return;
  md->value().mass = v;
  body->setMassData(md->value());
}

void Actor::setAngularMass(double v) {
  if (!hasBody(*this) || !md) return;
  md->value().I = v;
  body->setMassData(md->value());
}

double Actor::getLinearDamping() const { return hasBody(*this) ? body->getLinearDamping() : 0; }
double Actor::getAngularDamping() const { return hasBody(*this) ? body->getAngularDamping() : 0; }
void Actor::setLinearDamping(double v) {
  if (hasBody(*this)) body->setLinearDamping(v);
}
void Actor::setAngularDamping(double v) {
  if (hasBody(*this)) body->setAngularDamping(v);
}

}  // namespace com::tessary::models
