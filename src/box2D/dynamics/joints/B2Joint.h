// Base of every joint: the two bodies it constrains, its links in the world's joint list
// and in both bodies' joint lists (the two edges it owns), and the solver interface that
// each joint kind overrides. Joints are built only through create, whose table each kind
// fills when it registers. The world owns listed joints (through m_next and its head); a
// joint owns handles to its bodies, so a destroyed joint stays readable for its holders.
//
//   B2Joint::registerKind(B2Joint::e_revoluteJoint, &B2RevoluteJoint::make);
//   core::Ref<B2Joint> j = B2Joint::create(def);   // null for an unknown kind
#pragma once

#include <array>
#include <cstdint>

#include "box2D/common/math/B2Vec2.h"
#include "box2D/dynamics/joints/B2JointEdge.h"
#include "core/Dynamic.h"
#include "core/Object.h"
#include "core/Ref.h"

namespace box2D::dynamics {
class B2Body;
class B2TimeStep;
class B2World;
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

  // Builds a joint of one kind from a definition of that kind's class, or null when the
  // definition is of another class.
  using Factory = core::Ref<B2Joint> (*)(const B2JointDef& def);

  int32_t m_type = e_unknownJoint;
  B2Joint* m_prev = nullptr;  // valid while linked
  core::Ref<B2Joint> m_next;  // kept after destroyJoint so walkers can go on
  B2JointEdge m_edgeA;        // in m_bodyA's list, other = m_bodyB
  B2JointEdge m_edgeB;        // in m_bodyB's list, other = m_bodyA
  core::Ref<B2Body> m_bodyA;
  core::Ref<B2Body> m_bodyB;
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
  // The world whose lists hold the joint; null before createJoint and after destroyJoint.
  B2World* m_linkedWorld = nullptr;

  // Fails the assertion when the definition's two bodies are the same or either is null.
  explicit B2Joint(const B2JointDef& def);
  // Leaves no body's list pointing at this joint's edges.
  ~B2Joint() override;
  B2Joint(const B2Joint&) = delete;
  B2Joint& operator=(const B2Joint&) = delete;

  // The joint kind for the definition's type, or null for a type outside 1 to 9, a kind
  // that has not registered or a definition not of the kind's class.
  static core::Ref<B2Joint> create(const B2JointDef& def);
  static void destroy(B2Joint* joint) { (void)joint; }
  // Fills (or with null empties) the table slot of a kind and returns what it held;
  // types outside 1 to 9 are ignored.
  static Factory registerKind(int32_t type, Factory factory);
  // The factory of kind J for definitions of class D.
  template <class J, class D>
  static core::Ref<B2Joint> makeKind(const B2JointDef& def) {
    const auto* d = dynamic_cast<const D*>(&def);
    return d ? core::Ref<B2Joint>(core::make<J>(*d)) : core::Ref<B2Joint>();
  }

  int32_t getType() const { return m_type; }
  B2Body* getBodyA() const { return m_bodyA.get(); }
  B2Body* getBodyB() const { return m_bodyB.get(); }
  B2Joint* getNext() const { return m_next.get(); }
  const core::Dynamic& getUserData() const { return m_userData; }
  void setUserData(const core::Dynamic& data) { m_userData = data; }
  bool isActive() const;
  bool isLinked() const { return m_linkedWorld != nullptr; }

  // Anchors in world coordinates.
  virtual common::math::B2Vec2 getAnchorA() = 0;
  virtual common::math::B2Vec2 getAnchorB() = 0;
  // Force and torque applied in the last step, given its inverse time step.
  virtual common::math::B2Vec2 getReactionForce(double inv_dt) = 0;
  virtual double getReactionTorque(double inv_dt) = 0;
  virtual void initVelocityConstraints(const B2TimeStep& step) = 0;
  virtual void solveVelocityConstraints(const B2TimeStep& step) = 0;
  // True when the remaining position error is within tolerance.
  virtual bool solvePositionConstraints(double baumgarte) = 0;
  // Called by the island after the velocity passes of a discrete step; not a slot.
  void finalizeVelocityConstraints() {}

 protected:
  // Wakes both bodies, first A then B (the limit and motor setters of several kinds).
  void wakeBodies();

 private:
  static std::array<Factory, 10> s_kinds;
};

}  // namespace box2D::dynamics::joints
