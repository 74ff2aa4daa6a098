/*
 * Implements the circle shape from a local centre, m_p, and the radius. The point test, ray cast,
 * bounding box and submerged area first carry the centre into world space and then use plain
 * circle geometry, whereas the mass data stays in local coordinates.
 */
#include "box2D/collision/shapes/B2CircleShape.h"

#include <cmath>

#include "box2D/collision/B2AABB.h"
#include "box2D/collision/B2RayCastInput.h"
#include "box2D/collision/B2RayCastOutput.h"
#include "box2D/collision/shapes/B2MassData.h"
#include "box2D/common/ByName.h"
#include "box2D/common/math/B2Math.h"

namespace box2D::collision::shapes {

using common::B2Settings;
using common::math::B2Math;
using common::math::B2Transform;
using common::math::B2Vec2;

core::Ref<B2Shape> B2CircleShape::copy() const {
  auto s = core::make<B2CircleShape>();
  s->set(*this);
  return s;
}

void B2CircleShape::set(const B2Shape& other) {
  B2Shape::set(other);
  // The pointer cast yields null for another kind of shape; then only the base part is taken over
  // and the centre stays as it was.
  if (const auto* circle = dynamic_cast<const B2CircleShape*>(&other)) m_p = circle->m_p;
}

bool B2CircleShape::testPoint(const B2Transform& transform, const B2Vec2& p) const {
  const B2Vec2 center = B2Math::mulX(transform, m_p);
  const double dx = p.x - center.x, dy = p.y - center.y;
  // Comparing squares avoids a root, and a point exactly on the rim counts as inside.
  return dx * dx + dy * dy <= m_radius * m_radius;
}

bool B2CircleShape::rayCast(B2RayCastOutput& output, const B2RayCastInput& input,
                            const B2Transform& transform) const {
  const B2Vec2 center = B2Math::mulX(transform, m_p);
  const double rX = input.p2.x - input.p1.x, rY = input.p2.y - input.p1.y;
  const double sX = input.p1.x - center.x, sY = input.p1.y - center.y;
  const double rr = rX * rX + rY * rY;
  if (rr < B2Math::MIN_VALUE) return false;  // segment too short
  const double b = sX * sX + sY * sY - m_radius * m_radius;
  const double c = sX * rX + sY * rY;
  // A negative value means the line misses the circle; 0 is a tangent and still counts. From (-3,
  // 0) to (3, 0) against a unit circle at the origin: rr = 36, b = 8, c = -18, sigma = 36, t =
  // -12, so the fraction is 12 / 36 = 1/3 and the hit lies at x = -1.
  const double sigma = c * c - rr * b;
  if (sigma < 0.0) return false;
  const double t = c + std::sqrt(sigma);
  if (t > 0.0) return false;  // no entry ahead, including every start inside the circle
  double a = -t;
  // Here a is still scaled by rr, so the limit is scaled as well and the division is left until a
  // hit is certain.
  if (a > input.maxFraction * rr) return false;
  a /= rr;
  output.fraction = a;
  output.normal.set(sX + a * rX, sY + a * rY);
  output.normal.normalize();
  return true;
}

void B2CircleShape::computeAABB(B2AABB& aabb, const B2Transform& transform) const {
  const B2Vec2 p = B2Math::mulX(transform, m_p);
  aabb.lowerBound.set(p.x - m_radius, p.y - m_radius);
  aabb.upperBound.set(p.x + m_radius, p.y + m_radius);
}

void B2CircleShape::computeMass(B2MassData& massData, double density) const {
  massData.mass = density * B2Settings::b2_pi * m_radius * m_radius;
  massData.center = m_p;
  // The inertia is about the local origin, not the centre, hence the squared offset. Mass 2,
  // radius 1 and centre (3, 0) give (9 + 0.5) * 2 = 19.
  massData.I = ((m_p.x * m_p.x + m_p.y * m_p.y) + 0.5 * m_radius * m_radius) * massData.mass;
}

double B2CircleShape::computeSubmergedArea(const B2Vec2& normal, double offset, const B2Transform& xf,
                                           B2Vec2& c) const {
  const B2Vec2 p = B2Math::mulX(xf, m_p);
  // Depth of the centre below the surface along the normal: positive when submerged, negative when
  // above. The dry return leaves c unwritten.
  const double l = -(B2Math::dot(normal, p) - offset);
  if (l < B2Math::MIN_VALUE - m_radius) return 0.0;  // dry
  // Has to precede the segment formula, where a depth beyond the radius would put a negative
  // number under the root.
  if (l > m_radius) {                                 // fully wet
    c = p;
    return B2Settings::b2_pi * m_radius * m_radius;
  }
  const double r2 = m_radius * m_radius;
  const double l2 = l * l;
  const double area = std::sqrt(r2 - l2) * l + r2 * (B2Settings::b2_pi * 0.5 + std::asin(l / m_radius));
  // The centroid lies on the line through the centre, against the normal. For radius 1 and l = 0
  // the area is pi / 2, about 1.571, and com is about -0.424.
  const double com = std::pow(r2 - l2, 1.5) * -0.6666666666666666 / area;
  c.x = p.x + normal.x * com;
  c.y = p.y + normal.y * com;
  return area;
}

DD_DEFINE_CLASS(B2CircleShape, "box2D.collision.shapes.B2CircleShape")

void B2CircleShape::registerClass() {
  using common::ByName;
  using D = core::Dynamic;
  using A = core::Args;
  core::ClassBuilder<B2CircleShape>(staticClass())
      .parent<B2Shape>()
      .ctor<double>()
      .computed(
          "m_p", [](const B2CircleShape& s) { return ByName::view(s, const_cast<B2Vec2&>(s.m_p)); },
          [](B2CircleShape& s, D v) { s.m_p = ByName::valueOf<B2Vec2>(v); })
      .dynamicMethod("getLocalPosition", [](B2CircleShape& s, A) { return ByName::view(s, s.m_p); })
      .dynamicMethod("setLocalPosition", [](B2CircleShape& s, A a) {
        s.setLocalPosition(ByName::value<B2Vec2>(a, 0));
        return D();
      })
      .method("getRadius", &B2CircleShape::getRadius)
      .method("setRadius", &B2CircleShape::setRadius);
}

}  // namespace box2D::collision::shapes
