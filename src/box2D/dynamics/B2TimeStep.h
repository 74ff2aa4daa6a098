// The step record the world fills once per step and hands to the islands, the contact
// solver and the joints: time step, its inverse, the ratio to the previous step, the
// iteration counts and the warm-starting switch. A plain value.
#pragma once

#include <cstdint>

#include "core/Object.h"

namespace box2D::dynamics {

class B2TimeStep : public core::Object {
  DD_OBJECT(B2TimeStep)

 public:
  double dt = 0.0;       // seconds
  double inv_dt = 0.0;   // 1 / dt, or 0 when dt is 0
  double dtRatio = 0.0;  // dt times the previous step's inv_dt
  int32_t velocityIterations = 0;
  int32_t positionIterations = 0;
  bool warmStarting = false;

  // Copies every field but dtRatio, which keeps its value.
  void set(const B2TimeStep& step) {
    dt = step.dt;
    inv_dt = step.inv_dt;
    positionIterations = step.positionIterations;
    velocityIterations = step.velocityIterations;
    warmStarting = step.warmStarting;
  }
};

}  // namespace box2D::dynamics
