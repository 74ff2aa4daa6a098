// The impulses of one contact's manifold points after a solve, handed to postSolve. The
// island keeps one shared record; the lists only grow.
#pragma once

#include <vector>

#include "core/Object.h"

namespace box2D::dynamics {

class B2ContactImpulse : public core::Object {
  DD_OBJECT(B2ContactImpulse)

 public:
  std::vector<double> normalImpulses;
  std::vector<double> tangentImpulses;
};

}  // namespace box2D::dynamics
