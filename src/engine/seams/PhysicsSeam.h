#pragma once
// What the engine core calls of the physics world and its debug drawer. The
// empty scene has no world, so the defaults are never reached with one.

#include "core/Object.h"

namespace com::tessary::seams {

class PhysicsSeam {
 public:
  virtual ~PhysicsSeam() = default;

  // The world's screen-bounds box, in physics units.
  virtual void setScreenBounds(core::Object& world, double lowerX, double lowerY, double upperX, double upperY) {
    (void)world, (void)lowerX, (void)lowerY, (void)upperX, (void)upperY;
  }
  virtual void step(core::Object& world, double dt, int velocityIterations, int positionIterations) {
    (void)world, (void)dt, (void)velocityIterations, (void)positionIterations;
  }
  virtual void clearForces(core::Object& world) { (void)world; }
  virtual void drawDebugData(core::Object& world) { (void)world; }
  virtual void setDebugDrawScale(core::Object& drawer, double scale) { (void)drawer, (void)scale; }
  // Clears the debug drawer's sprite, when it has one.
  virtual void clearDebugDrawer(core::Object& drawer) { (void)drawer; }
};

}  // namespace com::tessary::seams
