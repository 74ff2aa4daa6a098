// A rigid body of the physics world: pose and motion sweep, velocities, accumulated force
// and torque, mass properties, its fixtures, and the heads of its joint, contact and
// controller edge lists, plus the engine's group, actor box and switches. Made and
// destroyed only by B2World. Owns its fixtures (through the fixture list); refers to
// its world, its owner and the edges, which live in their joints, contacts and
// controllers. The world's body list owns the body through m_next and its head.
#pragma once

#include <bit>
#include <cstdint>

#include "box2D/common/Slots.h"
#include "box2D/common/math/B2Sweep.h"
#include "box2D/common/math/B2Transform.h"
#include "box2D/common/math/B2Vec2.h"
#include "core/Function.h"
#include "core/Object.h"
#include "core/Ref.h"

namespace box2D::collision {
class IBroadPhase;
}
namespace box2D::collision::shapes {
class B2EdgeShape;
class B2MassData;
class B2Shape;
}  // namespace box2D::collision::shapes

namespace box2D::dynamics {

namespace contacts {
class B2Contact;
class B2ContactEdge;
}  // namespace contacts
namespace controllers {
class B2ControllerEdge;
}
namespace joints {
class B2JointEdge;
}

class B2BodyDef;
class B2Fixture;
class B2FixtureDef;
class B2World;
class ContactOwner;

// Cache-line aligned, so the fields the walks read (first below) share one line.
class alignas(64) B2Body : public core::Object {
  DD_OBJECT(B2Body)

 public:
  // From the physics slots: the step reaches these in no particular memory order.
  DD_SLOT_ALLOCATED

  static constexpr int32_t b2_staticBody = 0;
  static constexpr int32_t b2_kinematicBody = 1;
  static constexpr int32_t b2_dynamicBody = 2;

  static constexpr int32_t e_islandFlag = 0x0001;
  static constexpr int32_t e_awakeFlag = 0x0002;
  static constexpr int32_t e_allowSleepFlag = 0x0004;
  static constexpr int32_t e_bulletFlag = 0x0008;
  static constexpr int32_t e_fixedRotationFlag = 0x0010;
  static constexpr int32_t e_activeFlag = 0x0020;
  static constexpr int32_t e_ignoreGravityFlag = 0x0080;
  static constexpr int32_t e_alwaysActiveFlag = 0x0100;
  static constexpr int32_t e_pausedFlag = 0x0200;

  // Fields are grouped by the passes of a step over the bodies, each group in as few cache
  // lines as the body's 64-byte alignment allows; what no step reads comes last.
  //
  // First line: the list and graph walks.
  int32_t m_flags = 0;
  int32_t m_type = b2_staticBody;
  int32_t m_islandIndex = 0;
  B2Body* m_prev = nullptr;
  core::Ref<B2Body> m_next;  // kept after destroyBody so walkers can go on
  joints::B2JointEdge* m_jointList = nullptr;
  contacts::B2ContactEdge* m_contactList = nullptr;
  core::Ref<B2Fixture> m_fixtureList;
  // Second line: what the contact solver's velocity pass reads and writes, and the forces.
  common::math::B2Vec2 m_linearVelocity;
  double m_angularVelocity = 0.0;
  double m_invMass = 0.0;
  double m_invI = 0.0;
  double m_mass = 0.0;
  common::math::B2Vec2 m_force;
  // Third line: the rest of the velocity integration, the island search's list and the
  // box the screen test reads.
  double m_torque = 0.0;
  double m_linearDamping = 0.0;
  double m_angularDamping = 0.0;
  // The edges of the touching contacts, linked through B2ContactEdge::nextTouching in the
  // order m_contactList holds them (newest contact first); the contacts keep it as they
  // begin and stop touching. The island search walks it instead of the whole list, which
  // also holds every contact whose boxes merely overlap. Its links live in the contacts,
  // so keeping it never allocates.
  contacts::B2ContactEdge* m_touchingList = nullptr;
  common::math::B2Vec2 size;    // the owner's box size, physics units
  common::math::B2Vec2 origin;  // body position to the owner's box corner, physics units
  // Fourth line on: the transform, then the sweep.
  common::math::B2Transform m_xf;
  common::math::B2Sweep m_sweep;
  // The angle synchronizeTransform last made a rotation for, and that rotation's cosine and
  // sine: a pass that leaves the angle as it was (a contact whose correction is zero) takes
  // them again rather than computing them anew.
  double m_rotationAngle = 0.0;
  double m_rotationCos = 1.0;
  double m_rotationSin = 0.0;
  // The same for the rotation the step began with: what the transform held when the island
  // moved the body on, which synchronizeFixtures needs again for the sweep's first angle.
  double m_startAngle = 0.0;
  double m_startCos = 1.0;
  double m_startSin = 0.0;
  B2World* m_world = nullptr;  // null once the world is gone
  size_t m_madeIndex = 0;      // the body's place among its world's made bodies
  bool m_destroyed = false;    // set by destroyBody, which takes a body out only once
  int32_t m_fixtureCount = 0;
  int32_t m_controllerCount = 0;
  controllers::B2ControllerEdge* m_controllerList = nullptr;
  double m_I = 0.0;
  double m_inertiaScale = 1.0;
  double m_sleepTime = 0.0;
  ContactOwner* m_userData = nullptr;
  int32_t groupID = 3;

  // Called only by the world.
  B2Body(const B2BodyDef& bd, B2World* world);
  ~B2Body() override;

  // Null while the world is locked.
  B2Fixture* createFixture(const B2FixtureDef& def);
  B2Fixture* createFixture2(const core::Ref<collision::shapes::B2Shape>& shape, double density = 0.0);
  // Nothing while the world is locked or for a fixture that is not on this body.
  void DestroyFixture(B2Fixture* fixture);
  void resetMassData();
  // Fails the assertion while the world is locked; ignored unless dynamic.
  void setMassData(const collision::shapes::B2MassData& massData);
  void getMassData(collision::shapes::B2MassData& data) const;
  void setType(int32_t type);
  void setActive(bool flag);
  void setAwake(bool flag);
  void setSleepingAllowed(bool flag);
  void setFixedRotation(bool flag);
  core::Ref<B2BodyDef> getDefinition();

  common::math::B2Transform& getTransform() { return m_xf; }
  common::math::B2Vec2& getPosition() { return m_xf.position; }
  double getAngle() const { return m_sweep.a; }
  common::math::B2Vec2& getWorldCenter() { return m_sweep.c; }
  common::math::B2Vec2& getLocalCenter() { return m_sweep.localCenter; }
  common::math::B2Vec2& getLinearVelocity() { return m_linearVelocity; }
  void setLinearVelocity(const common::math::B2Vec2& v) {
    if (m_type == b2_staticBody) return;
    m_linearVelocity.x = v.x;
    m_linearVelocity.y = v.y;
  }
  double getAngularVelocity() const { return m_angularVelocity; }
  void setAngularVelocity(double omega) {
    if (m_type == b2_staticBody) return;
    m_angularVelocity = omega;
  }
  double getMass() const { return m_mass; }
  double getInertia() const { return m_I; }
  double getLinearDamping() const { return m_linearDamping; }
  void setLinearDamping(double d) { m_linearDamping = d; }
  double getAngularDamping() const { return m_angularDamping; }
  void setAngularDamping(double d) { m_angularDamping = d; }
  int32_t getType() const { return m_type; }
  ContactOwner* getUserData() const { return m_userData; }
  void setUserData(ContactOwner* data) { m_userData = data; }
  B2World* getWorld() const { return m_world; }
  // The world, for the operations that reach it: once it is gone, a body a script still
  // holds fails them as a read through null.
  B2World& world() const;
  B2Body* getNext() const { return m_next.get(); }
  B2Fixture* getFixtureList() const { return m_fixtureList.get(); }
  joints::B2JointEdge* getJointList() const { return m_jointList; }
  controllers::B2ControllerEdge* getControllerList() const { return m_controllerList; }
  contacts::B2ContactEdge* getContactList() const { return m_contactList; }

  bool isAwake() const { return hasFlag(e_awakeFlag); }
  bool isBullet() const { return hasFlag(e_bulletFlag); }
  bool isFixedRotation() const { return hasFlag(e_fixedRotationFlag); }
  bool isActive() const { return hasFlag(e_activeFlag); }
  bool isSleepingAllowed() const { return hasFlag(e_allowSleepFlag); }
  bool isPaused() const { return hasFlag(e_pausedFlag); }
  bool isIgnoringGravity() const { return hasFlag(e_ignoreGravityFlag); }
  bool isAlwaysActive() const { return hasFlag(e_alwaysActiveFlag); }
  void setBullet(bool flag) { setFlag(e_bulletFlag, flag); }
  void setPaused(bool flag) { setFlag(e_pausedFlag, flag); }
  void setIgnoreGravity(bool flag) { setFlag(e_ignoreGravityFlag, flag); }
  void setAlwaysActive(bool flag) { setFlag(e_alwaysActiveFlag, flag); }
  void setFriction(double friction);
  void setBounciness(double restitution);

  // Motion and conversions.
  common::math::B2Vec2 getWorldPoint(const common::math::B2Vec2& localPoint) const;
  common::math::B2Vec2 getWorldVector(const common::math::B2Vec2& localVector) const;
  // Pooled: valid until the next world step or 501 further pooled vectors.
  common::math::B2Vec2* getLocalPoint(const common::math::B2Vec2& worldPoint) const;
  common::math::B2Vec2 getLocalVector(const common::math::B2Vec2& worldVector) const;
  common::math::B2Vec2 getLinearVelocityFromWorldPoint(const common::math::B2Vec2& worldPoint) const;
  common::math::B2Vec2 getLinearVelocityFromLocalPoint(const common::math::B2Vec2& localPoint) const;
  // The teleports do nothing while the world is locked.
  void setPositionAndAngle(const common::math::B2Vec2& position, double angle);
  void setPosition(const common::math::B2Vec2& position);
  void setAngle(double angle);
  void setTransform(const common::math::B2Transform& xf);
  // Moves the origin without touching rotation, proxies or contacts.
  void setPositionFast(const common::math::B2Vec2& position);
  void applyForce(const common::math::B2Vec2& force, const common::math::B2Vec2& point);
  void applyTorque(double torque);
  void applyImpulse(const common::math::B2Vec2& impulse, const common::math::B2Vec2& point);
  void synchronizeFixtures();
  // The same with the world's broad phase at hand.
  void synchronizeFixtures(collision::IBroadPhase& broadPhase);
  // The transform from the sweep's angle and centre. In line: the position pass calls it
  // for both bodies of every contact.
  void synchronizeTransform() {
    const double angle = m_sweep.a;
    // By bits: -0 and +0 have sines of their own sign.
    if (std::bit_cast<uint64_t>(angle) == std::bit_cast<uint64_t>(m_rotationAngle)) {
      m_xf.R.col1.set(m_rotationCos, m_rotationSin);
      m_xf.R.col2.set(-m_rotationSin, m_rotationCos);
    } else {
      m_xf.R.set(angle);
      m_rotationAngle = angle;
      m_rotationCos = m_xf.R.col1.x;
      m_rotationSin = m_xf.R.col1.y;
    }
    const auto& R = m_xf.R;
    const auto& v = m_sweep.localCenter;
    m_xf.position.x = m_sweep.c.x - (R.col1.x * v.x + R.col2.x * v.y);
    m_xf.position.y = m_sweep.c.y - (R.col1.y * v.x + R.col2.y * v.y);
  }
  // Keeps the rotation cache as the step's starting rotation, before the island moves the body.
  void keepStartRotation() {
    m_startAngle = m_rotationAngle;
    m_startCos = m_rotationCos;
    m_startSin = m_rotationSin;
  }
  void advance(double t);
  bool shouldCollide(const B2Body* other) const;
  // Moves the fixtures the callback accepts to a new body; null while the world is locked.
  B2Body* split(const core::Function& callback);
  void merge(B2Body* other);
  double connectEdges(collision::shapes::B2EdgeShape& s1, collision::shapes::B2EdgeShape& s2, double angle1);

 private:
  bool hasFlag(int32_t f) const { return (m_flags & f) == f; }
  void setFlag(int32_t f, bool on) {
    if (on)
      m_flags |= f;
    else
      m_flags &= ~f;
  }
  void moveCenterTo(const common::math::B2Vec2& center);

  static common::math::B2Transform s_xf1;
};

}  // namespace box2D::dynamics
