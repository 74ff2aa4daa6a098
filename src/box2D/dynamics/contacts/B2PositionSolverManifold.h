// The current world normal, points and separations of a contact constraint, computed by
// the position pass from the bodies' present transforms. A plain value used as scratch.
#pragma once

#include <array>
#include <vector>

#include "box2D/common/B2Settings.h"
#include "box2D/common/math/B2Vec2.h"

namespace box2D::dynamics::contacts {

class B2ContactConstraint;

class B2PositionSolverManifold {
 public:
  common::math::B2Vec2 m_normal;
  std::array<common::math::B2Vec2, common::B2Settings::b2_maxManifoldPoints> m_points;
  std::array<double, common::B2Settings::b2_maxManifoldPoints> m_separations{};

  // Fails the assertion for a constraint without points.
  void initialize(const B2ContactConstraint& cc);
};

}  // namespace box2D::dynamics::contacts
