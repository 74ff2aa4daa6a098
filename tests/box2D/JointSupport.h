// Scenes for the joint suites: the real world with the physics classes registered (the
// joint kinds fill the factory table when they register).
#pragma once

#include <cmath>

#include "box2D/dynamics/B2TimeStep.h"
#include "box2D/dynamics/joints/B2Joint.h"
#include "box2D/registerClasses.h"
#include "core/registerClasses.h"
#include "WorldSupport.h"

namespace box2d_test {

using box2D::dynamics::B2TimeStep;
using box2D::dynamics::joints::B2Joint;

struct JointScene : Scene {
  explicit JointScene(double gy = 10.0) : Scene(gy) {
    core::registerClasses();
    box2D::registerClasses();
  }
  // A dynamic box of the given half size.
  B2Body* boxBody(double x, double y, double hx = 0.5, double hy = 0.5, double density = 1.0) {
    B2Body* b = body(x, y);
    box(b, hx, hy, density);
    return b;
  }
  B2Body* staticBody(double x, double y) { return body(x, y, B2Body::b2_staticBody); }
};

// A step record as the world fills it.
inline B2TimeStep stepOf(double dt, double dtRatio = 1.0, bool warm = true) {
  B2TimeStep s;
  s.dt = dt;
  s.inv_dt = dt > 0 ? 1.0 / dt : 0.0;
  s.dtRatio = dtRatio;
  s.warmStarting = warm;
  s.velocityIterations = 3;
  s.positionIterations = 3;
  return s;
}

inline double dist(const B2Vec2& a, const B2Vec2& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}
inline bool finite(const B2Body* b) {
  return std::isfinite(b->m_sweep.c.x) && std::isfinite(b->m_sweep.c.y) && std::isfinite(b->m_sweep.a) &&
         std::isfinite(b->m_linearVelocity.x) && std::isfinite(b->m_linearVelocity.y) &&
         std::isfinite(b->m_angularVelocity);
}

}  // namespace box2d_test
