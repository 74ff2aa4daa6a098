// Solves the touching contacts of one island by sequential impulses: friction and normal
// impulses with accumulated clamping, warm starting from the manifolds, restitution bias,
// a two-point block solver and a position pass. One solver per world, reused for every
// island; owns its constraints (which only grow) and refers to bodies and manifolds.
#pragma once

#include <cstdint>
#include <vector>

#include "box2D/dynamics/B2TimeStep.h"
#include "box2D/dynamics/contacts/B2ContactConstraint.h"
#include "core/Dynamic.h"

namespace core {
class Class;
}

namespace box2D::collision {
class B2WorldManifold;
}

namespace box2D::dynamics::contacts {

class B2Contact;
class B2PositionSolverManifold;

class B2ContactSolver {
 public:
  // Reflection: the class registered under the dotted name (reached through ValueRef handles).
  static core::Class& staticClass();
  static void registerClass();

  B2TimeStep m_step;
  core::Dynamic m_allocator;  // read by nothing; kept for scripts
  std::vector<B2ContactConstraint> m_constraints;
  int32_t m_constraintCount = 0;

  // Room for this many constraints, so that islands of up to that many contacts build
  // theirs without allocating.
  void reserve(int32_t constraintCount) {
    if (m_constraints.size() < static_cast<size_t>(constraintCount))
      m_constraints.resize(static_cast<size_t>(constraintCount));
  }
  // Builds one constraint per contact; every contact must have manifold points.
  void initialize(const B2TimeStep& step, const std::vector<B2Contact*>& contacts, int32_t contactCount);
  void initVelocityConstraints(const B2TimeStep& step);
  void solveVelocityConstraints();
  void finalizeVelocityConstraints();
  // True when every contact is within tolerance.
  bool solvePositionConstraints(double baumgarte);

  static collision::B2WorldManifold s_worldManifold;
  static B2PositionSolverManifold s_psm;
};

}  // namespace box2D::dynamics::contacts
