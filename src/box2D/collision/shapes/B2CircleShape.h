// A circle shape: a radius (the base skin radius) around a local centre m_p, which the
// shape owns. getLocalPosition hands out that centre itself.
#pragma once

#include "box2D/collision/shapes/B2Shape.h"

namespace box2D::collision::shapes {

class B2CircleShape : public B2Shape {
  DD_OBJECT(B2CircleShape)

 public:
  common::math::B2Vec2 m_p;

  explicit B2CircleShape(double radius = 0.0) {
    m_type = e_circleShape;
    m_radius = radius;
  }

  core::Ref<B2Shape> copy() const override;
  // Takes the radius from any shape, the centre only from a circle.
  void set(const B2Shape& other) override;
  bool testPoint(const common::math::B2Transform& transform, const common::math::B2Vec2& p) const override;
  bool rayCast(B2RayCastOutput& output, const B2RayCastInput& input,
               const common::math::B2Transform& transform) const override;
  void computeAABB(B2AABB& aabb, const common::math::B2Transform& transform) const override;
  void computeMass(B2MassData& massData, double density) const override;
  double computeSubmergedArea(const common::math::B2Vec2& normal, double offset, const common::math::B2Transform& xf,
                              common::math::B2Vec2& c) const override;

  common::math::B2Vec2& getLocalPosition() { return m_p; }
  const common::math::B2Vec2& getLocalPosition() const { return m_p; }
  void setLocalPosition(const common::math::B2Vec2& position) { m_p = position; }
  double getRadius() const { return m_radius; }
  void setRadius(double radius) { m_radius = radius; }
};

}  // namespace box2D::collision::shapes
