// Base of every joint: the two bodies it constrains, its links in the world's joint list
// and in both bodies' joint lists (the two edges it owns), and the solver interface that
// each joint kind overrides. Joints are built only through create, whose table each kind
// fills when it registers. The world owns listed joints (through m_next and its head);
// a joint refers to its bodies without owning them.
//
//   B2Joint::registerKind(B2Joint::e_revoluteJoint, &B2RevoluteJoint::make);
//   core::Ref<B2Joint> j = B2Joint::create(&def);   // null for an unknown kind
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/joints/B2JointEdge.h"
#include "core/Dynamic.h"
#include "core/Object.h"
#include "core/Ref.h"

namespace box2D::dynamics {
class B2Body;
class B2TimeStep;
}  // namespace box2D::dynamics

namespace box2D::dynamics::joints {

class B2JointDef;

class B2Joint : public core::Object {
  DD_OBJECT(B2Joint)

 public:
  static constexpr int32_t e_unknownJoint = 0;
  static constexpr int32_t e_revoluteJoint = 1;
  static constexpr int32_t e_prismaticJoint = 2;
  static constexpr int32_t e_distanceJoint = 3;
  static constexpr int32_t e_pulleyJoint = 4;
  static constexpr int32_t e_mouseJoint = 5;
  static constexpr int32_t e_gearJoint = 6;
  static constexpr int32_t e_lineJoint = 7;
  static constexpr int32_t e_weldJoint = 8;
  static constexpr int32_t e_frictionJoint = 9;

  static constexpr int32_t e_inactiveLimit = 0;
  static constexpr int32_t e_atLowerLimit = 1;
  static constexpr int32_t e_atUpperLimit = 2;
  static constexpr int32_t e_equalLimits = 3;

  // Builds a joint of one kind from a definition of that kind's class.
  using Factory = core::Ref<B2Joint> (*)(const B2JointDef& def);

  int32_t m_type = e_unknownJoint;
  B2Joint* m_prev = nullptr;
  core::Ref<B2Joint> m_next;  // kept after destroyJoint so walkers can go on
  B2JointEdge m_edgeA;        // in m_bodyA's list, other = m_bodyB
  B2JointEdge m_edgeB;        // in m_bodyB's list, other = m_bodyA
  B2Body* m_bodyA = nullptr;
  B2Body* m_bodyB = nullptr;
  bool m_islandFlag = false;
  bool m_collideConnected = false;
  core::Dynamic m_userData;
  common::math::B2Vec2 m_localCenterA;
  common::math::B2Vec2 m_localCenterB;
  double m_invMassA = 0.0;
  double m_invMassB = 0.0;
  double m_invIA = 0.0;
  double m_invIB = 0.0;
  int32_t ID = 0;  // the engine's joint identifier, assigned after createJoint

  // Fails the assertion when the definition's two bodies are the same (or both null).
  explicit B2Joint(const B2JointDef& def);

  // The joint kind for the definition's type, or null for a type outside 1 to 9 or a
  // kind that has not registered.
  static core::Ref<B2Joint> create(const B2JointDef* def);
  static void destroy(B2Joint* joint) { (void)joint; }
  // Fills (or with null empties) the table slot of a kind; types outside 1 to 9 are ignored.
  static void registerKind(int32_t type, Factory factory);

  int32_t getType() const { return m_type; }
  B2Body* getBodyA() const { return m_bodyA; }
  B2Body* getBodyB() const { return m_bodyB; }
  B2Joint* getNext() const { return m_next.get(); }
  const core::Dynamic& getUserData() const { return m_userData; }
  void setUserData(const core::Dynamic& data) { m_userData = data; }
  bool isActive() const;

  // Anchors in world coordinates and the reaction of the last step; none in the base.
  virtual std::optional<common::math::B2Vec2> getAnchorA() { return std::nullopt; }
  virtual std::optional<common::math::B2Vec2> getAnchorB() { return std::nullopt; }
  virtual std::optional<common::math::B2Vec2> getReactionForce(double inv_dt) {
    (void)inv_dt;
    return std::nullopt;
  }
  virtual double getReactionTorque(double inv_dt) {
    (void)inv_dt;
    return 0.0;
  }
  virtual void initVelocityConstraints(const B2TimeStep& step) { (void)step; }
  virtual void solveVelocityConstraints(const B2TimeStep& step) { (void)step; }
  // True when the remaining position error is within tolerance.
  virtual bool solvePositionConstraints(double baumgarte) {
    (void)baumgarte;
    return false;
  }
  // Called by the island after the velocity passes of a discrete step; not a slot.
  void finalizeVelocityConstraints() {}

 private:
  static std::array<Factory, 10> s_kinds;
};

}  // namespace box2D::dynamics::joints
