// Where debug drawing goes: the seven drawing calls of a sprite's graphics that the
// physics uses. The engine side adapts it to the platform's graphics, so the physics
// includes no platform header. Coordinates are pixels; colours are 24-bit RGB.
#pragma once

#include <cstdint>

#include "core/Object.h"

namespace box2D::dynamics {

class B2DebugDrawTarget : public core::Object {
  DD_OBJECT(B2DebugDrawTarget)

 public:
  virtual void clear() = 0;
  virtual void lineStyle(double thickness, int32_t rgb, double alpha) = 0;
  virtual void moveTo(double x, double y) = 0;
  virtual void lineTo(double x, double y) = 0;
  virtual void beginFill(int32_t rgb, double alpha) = 0;
  virtual void endFill() = 0;
  virtual void drawCircle(double x, double y, double radius) = 0;
};

}  // namespace box2D::dynamics
