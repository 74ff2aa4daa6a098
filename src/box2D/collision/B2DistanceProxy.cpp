/*
 * Presents a circle, a polygon or an edge as a run of points plus a radius, so that code asking
 * for the farthest point along a direction need not know the shape's class. Setting the proxy
 * stores pointers into the shape instead of copies, and later reads go through those pointers. A
 * public count says how many points there are, and reads check it against the points that exist.
 * The last part exposes the same operations to scripts by name.
 */
#include "box2D/collision/B2DistanceProxy.h"

#include "box2D/collision/shapes/B2CircleShape.h"
#include "box2D/collision/shapes/B2EdgeShape.h"
#include "box2D/collision/shapes/B2PolygonShape.h"
#include "box2D/common/B2Settings.h"
#include "box2D/common/ByName.h"
#include "core/Dynamic.h"
#include "core/ThrownString.h"

namespace box2D::collision {

using common::B2Settings;
using common::math::B2Vec2;
using shapes::B2CircleShape;
using shapes::B2EdgeShape;
using shapes::B2PolygonShape;
using shapes::B2Shape;

namespace {
// The kind a shape reports and its real class are separate facts, so the class is tested before a
// reference is handed out.
template <class T>
const T& asKind(const B2Shape& shape) {
  const auto* s = dynamic_cast<const T*>(&shape);
  if (s == nullptr) throw core::ThrownString("Invalid Cast");
  return *s;
}
}  // namespace

void B2DistanceProxy::set(const B2Shape& shape) {
  switch (shape.getType()) {
    case B2Shape::e_circleShape: {
      const auto& circle = asKind<B2CircleShape>(shape);
      m_vertices = nullptr;
      m_internalVertices = {&circle.m_p, nullptr};
      m_count = 1;
      break;
    }
    case B2Shape::e_polygonShape: {
      const auto& polygon = asKind<B2PolygonShape>(shape);
      // Holding the list's address instead of its elements lets the polygon reallocate its
      // vertices without leaving stale pointers here.
      m_vertices = &polygon.m_vertices;
      m_internalVertices = {};
      m_count = polygon.m_vertexCount;
      break;
    }
    case B2Shape::e_edgeShape: {
      const auto& edge = asKind<B2EdgeShape>(shape);
      m_vertices = nullptr;
      m_internalVertices = {edge.m_v1, edge.m_v2};
      m_count = 2;
      break;
    }
    default:
      B2Settings::b2Assert(false);
  }
  m_radius = shape.m_radius;
  // A shape shared through references is kept alive; one that no reference holds (a
  // local of the caller) must outlive the proxy's use.
  if (shape.refCount() > 0)
    m_shape = core::Ref<B2Shape>(const_cast<B2Shape*>(&shape));
  else
    m_shape = nullptr;
}

void B2DistanceProxy::clear() {
  m_shape = nullptr;
  m_vertices = nullptr;
  m_internalVertices = {};
  m_count = 0;
}

// The count is a public field and can disagree with the shape: for a circle, a count of 5 gives 1
// and a count of -2 gives 0.
int32_t B2DistanceProxy::usableCount() const {
  int32_t available = 0;
  if (m_vertices != nullptr)
    available = static_cast<int32_t>(m_vertices->size());
  else
    available = m_internalVertices[1] != nullptr ? 2 : (m_internalVertices[0] != nullptr ? 1 : 0);
  return m_count < 0 ? 0 : (m_count > available ? available : m_count);
}

// Compares dot products, so d need not have unit length. For points (0,0), (2,0) and (0,1) with d
// = (1,1) the products are 0, 2 and 1, giving index 1. With fewer than two points the answer is 0
// without a look at d.
double B2DistanceProxy::getSupport(const B2Vec2& d) const {
  const int32_t n = usableCount();
  if (n < 2) return 0.0;
  int32_t bestIndex = 0;
  const B2Vec2& v0 = at(0);
  double bestValue = v0.x * d.x + v0.y * d.y;
  for (int32_t i = 1; i < n; ++i) {
    const B2Vec2& v = at(i);
    const double value = v.x * d.x + v.y * d.y;
    if (value > bestValue) {
      bestIndex = i;
      bestValue = value;
    }
  }
  return bestIndex;
}

const B2Vec2& B2DistanceProxy::getSupportVertex(const B2Vec2& d) const {
  // For an empty proxy the index is still 0, and getVertex then fails its assertion.
  return getVertex(core::truncToInt(getSupport(d)));
}

const B2Vec2& B2DistanceProxy::getVertex(int32_t index) const {
  B2Settings::b2Assert(0 <= index && index < m_count && index < usableCount());
  return at(index);
}

}  // namespace box2D::collision

namespace box2D::collision {

namespace {
// The shape's own vertex, found again on each access (a polygon's list moves when it grows).
core::Dynamic vertexHandle(common::ValueRef<B2DistanceProxy>& h, int32_t index) {
  h->getVertex(index);  // fails the assertion now for an index out of range
  auto* self = &h;
  // The reference handed over here keeps alive what the lambda reaches through its raw self
  // pointer. After another set, the handle resolves against the new shape.
  return core::Dynamic(common::ValueRef<B2Vec2>::located(
      core::Ref<common::ValueRef<B2DistanceProxy>>(self),
      [self, index] { return const_cast<B2Vec2*>(&self->value().getVertex(index)); }));
}
}  // namespace

core::Class& B2DistanceProxy::staticClass() {
  static core::Class c{"box2D.collision.B2DistanceProxy"};
  return c;
}

void B2DistanceProxy::registerClass() {
  using common::ByName;
  using D = core::Dynamic;
  using A = core::Args;
  using H = common::ValueRef<B2DistanceProxy>;
  core::ClassBuilder<H> b(staticClass());
  b.constructor([](A) -> core::Ref<core::Object> { return core::make<H>(); });
  ByName::member(b, "m_radius", &B2DistanceProxy::m_radius);
  ByName::member(b, "m_count", &B2DistanceProxy::m_count);
  b.dynamicMethod("set", [](H& h, A a) {
     h->set(ByName::object<shapes::B2Shape>(a, 0));
     return D();
   })
      .dynamicMethod("getSupport", [](H& h, A a) { return D(h->getSupport(ByName::value<B2Vec2>(a, 0))); })
      .dynamicMethod("getSupportVertex", [](H& h, A a) {
        return vertexHandle(h, core::truncToInt(h->getSupport(ByName::value<B2Vec2>(a, 0))));
      })
      .dynamicMethod("getVertexCount", [](H& h, A) { return D(h->getVertexCount()); })
      .dynamicMethod("getVertex", [](H& h, A a) { return vertexHandle(h, ByName::integer(a, 0)); });
}

}  // namespace box2D::collision
