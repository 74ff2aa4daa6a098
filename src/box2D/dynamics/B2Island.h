// Advances one island (bodies linked by touching contacts and joints) by one step:
// velocity integration, the contact solver and joint passes, position integration with
// the translation and rotation limits, the impulse report and sleep. One per world,
// reused for every island and every continuous-collision event; owns its arrays (which
// only grow) and refers to bodies, contacts, joints and the solver.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Dynamic.h"
#include "core/Object.h"
#include "core/Ref.h"

namespace box2D::common::math {
class B2Vec2;
}

namespace box2D::dynamics {

namespace contacts {
class B2Contact;
class B2ContactConstraint;
class B2ContactSolver;
}  // namespace contacts
namespace joints {
class B2Joint;
}
class B2Body;
class B2ContactImpulse;
class B2ContactListener;
class B2TimeStep;

class B2Island : public core::Object {
  DD_OBJECT(B2Island)

 public:
  B2ContactListener* m_listener = nullptr;  // null switches the impulse report off
  contacts::B2ContactSolver* m_contactSolver = nullptr;
  core::Dynamic m_allocator;  // read by nothing; kept for scripts
  std::vector<B2Body*> m_bodies;
  std::vector<contacts::B2Contact*> m_contacts;
  std::vector<joints::B2Joint*> m_joints;
  int32_t m_bodyCount = 0;
  int32_t m_jointCount = 0;
  int32_t m_contactCount = 0;
  int32_t m_bodyCapacity = 0;
  int32_t m_contactCapacity = 0;
  int32_t m_jointCapacity = 0;

  B2Island();
  ~B2Island() override;

  void initialize(int32_t bodyCapacity, int32_t contactCapacity, int32_t jointCapacity, B2ContactListener* listener,
                  contacts::B2ContactSolver* contactSolver);
  void clear() {
    m_bodyCount = 0;
    m_contactCount = 0;
    m_jointCount = 0;
  }
  void addBody(B2Body* body);
  void addContact(contacts::B2Contact* contact);
  void addJoint(joints::B2Joint* joint);
  void solve(const B2TimeStep& step, const common::math::B2Vec2& gravity, bool allowSleep);
  void solveTOI(const B2TimeStep& subStep);
  void report(const std::vector<contacts::B2ContactConstraint>& constraints);

  static core::Ref<B2ContactImpulse> s_impulse;

 private:
  void integratePositions(const B2TimeStep& step);
};

}  // namespace box2D::dynamics
