// Base of the collision shapes: pure geometry in the local frame of the body that will
// carry it (kind and skin radius), answering point, ray, box, mass and buoyancy queries
// under a transform. Also holds the static overlap test of two placed shapes.
#pragma once

#include <cstdint>

#include "box2D/common/B2Settings.h"
#include "box2D/common/math/B2Transform.h"
#include "box2D/common/math/B2Vec2.h"
#include "core/Object.h"
#include "core/Ref.h"

namespace box2D::collision {
class B2AABB;
class B2RayCastInput;
class B2RayCastOutput;
}  // namespace box2D::collision

namespace box2D::collision::shapes {

class B2MassData;

class B2Shape : public core::Object {
  DD_OBJECT(B2Shape)

 public:
  static constexpr int32_t e_unknownShape = -1;
  static constexpr int32_t e_circleShape = 0;
  static constexpr int32_t e_polygonShape = 1;
  static constexpr int32_t e_edgeShape = 2;
  static constexpr int32_t e_shapeTypeCount = 3;
  static constexpr int32_t e_hitCollide = 1;
  static constexpr int32_t e_missCollide = 0;
  static constexpr int32_t e_startsInsideCollide = -1;

  int32_t m_type = e_unknownShape;
  double m_radius = common::B2Settings::b2_linearSlop;

  B2Shape() = default;

  int32_t getType() const { return m_type; }

  // A new shape of the same kind with this one's values; null from the base.
  virtual core::Ref<B2Shape> copy() const;
  // Copies the other shape's values into this one; the base copies the radius only.
  virtual void set(const B2Shape& other);
  virtual bool testPoint(const common::math::B2Transform& xf, const common::math::B2Vec2& p) const;
  virtual bool rayCast(B2RayCastOutput& output, const B2RayCastInput& input,
                       const common::math::B2Transform& transform) const;
  virtual void computeAABB(B2AABB& aabb, const common::math::B2Transform& xf) const;
  virtual void computeMass(B2MassData& massData, double density) const;
  // Area below the surface line normal . x = offset; its world centroid goes into c.
  virtual double computeSubmergedArea(const common::math::B2Vec2& normal, double offset,
                                      const common::math::B2Transform& xf, common::math::B2Vec2& c) const;

  // True when the two placed shapes, grown by their skin radii, touch or overlap.
  // Not re-entrant (shared scratch); allocation-free after the first call.
  static bool testOverlap(const B2Shape& shape1, const common::math::B2Transform& transform1,
                          const B2Shape& shape2, const common::math::B2Transform& transform2);
};

}  // namespace box2D::collision::shapes
