// Draws the physics world for the developer: the drawing style and flags, and the
// primitives (polygons, circles, segments, transforms) turned into calls on a drawing
// target. Keeps its target alive; draws nothing without one.
#pragma once

#include <cstdint>
#include <span>

#include "box2D/dynamics/B2DebugDrawTarget.h"
#include "core/Object.h"
#include "core/Ref.h"

namespace box2D::common {
class B2Color;
}
namespace box2D::common::math {
class B2Transform;
class B2Vec2;
}  // namespace box2D::common::math

namespace box2D::dynamics {

class B2DebugDraw : public core::Object {
  DD_OBJECT(B2DebugDraw)

 public:
  static constexpr int32_t e_shapeBit = 0x0001;
  static constexpr int32_t e_jointBit = 0x0002;
  static constexpr int32_t e_aabbBit = 0x0004;
  static constexpr int32_t e_pairBit = 0x0008;
  static constexpr int32_t e_centerOfMassBit = 0x0010;
  static constexpr int32_t e_controllerBit = 0x0020;

  int32_t m_drawFlags = 0;
  core::Ref<B2DebugDrawTarget> m_sprite;
  double m_drawScale = 1.0;
  double m_lineThickness = 1.0;
  double m_alpha = 1.0;
  double m_fillAlpha = 1.0;
  double m_xformScale = 1.0;

  void setFlags(int32_t flags) { m_drawFlags = flags; }
  int32_t getFlags() const { return m_drawFlags; }
  void appendFlags(int32_t flags) { m_drawFlags |= flags; }
  void clearFlags(int32_t flags) { m_drawFlags &= ~flags; }
  void setSprite(const core::Ref<B2DebugDrawTarget>& sprite) { m_sprite = sprite; }
  B2DebugDrawTarget* getSprite() const { return m_sprite.get(); }
  void setDrawScale(double s) { m_drawScale = s; }
  double getDrawScale() const { return m_drawScale; }
  void setLineThickness(double t) { m_lineThickness = t; }
  double getLineThickness() const { return m_lineThickness; }
  void setAlpha(double a) { m_alpha = a; }
  double getAlpha() const { return m_alpha; }
  void setFillAlpha(double a) { m_fillAlpha = a; }
  double getFillAlpha() const { return m_fillAlpha; }
  void setXFormScale(double s) { m_xformScale = s; }
  double getXFormScale() const { return m_xformScale; }

  // The primitives read at most vertexCount vertices and never past the span's end.
  void drawPolygon(std::span<const common::math::B2Vec2> vertices, int32_t vertexCount, const common::B2Color& color);
  void drawSolidPolygon(std::span<const common::math::B2Vec2> vertices, int32_t vertexCount,
                        const common::B2Color& color);
  void drawCircle(const common::math::B2Vec2& center, double radius, const common::B2Color& color);
  void drawSolidCircle(const common::math::B2Vec2& center, double radius, const common::math::B2Vec2& axis,
                       const common::B2Color& color);
  void drawSegment(const common::math::B2Vec2& p1, const common::math::B2Vec2& p2, const common::B2Color& color);
  void drawTransform(const common::math::B2Transform& xf);
};

}  // namespace box2D::dynamics
