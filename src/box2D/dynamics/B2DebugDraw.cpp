/*
 * Turns physics shapes into line and fill calls on the drawing target. Each primitive returns at
 * once without a target, sets the line style from the stored thickness and alpha, and multiplies
 * world coordinates and lengths by m_drawScale as it hands them over; the line thickness is not
 * scaled. The polygon calls first limit their vertex count through usable. The flags are only
 * stored: no primitive reads them, so the caller decides what to draw. Scripts reach the same
 * primitives through wrappers that unpack their arguments.
 */
#include "box2D/dynamics/B2DebugDraw.h"

#include <vector>

#include "box2D/common/B2Color.h"
#include "box2D/common/math/B2Transform.h"
#include "box2D/common/math/B2Vec2.h"
#include "box2D/common/ByName.h"
#include "core/Array.h"
#include "core/ClassBuilder.h"

namespace box2D::dynamics {

using common::B2Color;
using common::math::B2Transform;
using common::math::B2Vec2;

namespace {
// Limits the caller's count to the vertices that exist: with 3 vertices, a count of 5 gives 3, 2
// gives 2 and -1 gives 0. A negative count must be caught before the cast, which would turn it
// into a huge size.
size_t usable(std::span<const B2Vec2> vertices, int32_t vertexCount) {
  if (vertexCount <= 0) return 0;
  const auto n = static_cast<size_t>(vertexCount);
  return n < vertices.size() ? n : vertices.size();
}
}  // namespace

void B2DebugDraw::drawPolygon(std::span<const B2Vec2> vertices, int32_t vertexCount, const B2Color& color) {
  const size_t n = usable(vertices, vertexCount);
  if (!m_sprite || n == 0) return;
  const double s = m_drawScale;
  m_sprite->lineStyle(m_lineThickness, color.get_color(), m_alpha);
  m_sprite->moveTo(vertices[0].x * s, vertices[0].y * s);
  // The loop starts at 0, so its first line has no length. A triangle gives lines to v0, v1 and
  // v2, and the line after the loop returns to v0 to close the outline.
  for (size_t i = 0; i < n; ++i) m_sprite->lineTo(vertices[i].x * s, vertices[i].y * s);
  m_sprite->lineTo(vertices[0].x * s, vertices[0].y * s);
}

// The path is the one drawPolygon makes, with a fill around it. The fill has its own opacity,
// m_fillAlpha, while the outline uses m_alpha in the same colour.
void B2DebugDraw::drawSolidPolygon(std::span<const B2Vec2> vertices, int32_t vertexCount, const B2Color& color) {
  const size_t n = usable(vertices, vertexCount);
  if (!m_sprite || n == 0) return;
  const double s = m_drawScale;
  m_sprite->lineStyle(m_lineThickness, color.get_color(), m_alpha);
  m_sprite->moveTo(vertices[0].x * s, vertices[0].y * s);
  m_sprite->beginFill(color.get_color(), m_fillAlpha);
  for (size_t i = 0; i < n; ++i) m_sprite->lineTo(vertices[i].x * s, vertices[i].y * s);
  m_sprite->lineTo(vertices[0].x * s, vertices[0].y * s);
  m_sprite->endFill();
}

void B2DebugDraw::drawCircle(const B2Vec2& center, double radius, const B2Color& color) {
  if (!m_sprite) return;
  const double s = m_drawScale;
  m_sprite->lineStyle(m_lineThickness, color.get_color(), m_alpha);
  // Centre and radius take the same scale: at m_drawScale 10, centre (1, 2) with radius 0.5
  // becomes (10, 20) with radius 5.
  m_sprite->drawCircle(center.x * s, center.y * s, radius * s);
}

void B2DebugDraw::drawSolidCircle(const B2Vec2& center, double radius, const B2Vec2& axis, const B2Color& color) {
  if (!m_sprite) return;
  const double s = m_drawScale;
  m_sprite->lineStyle(m_lineThickness, color.get_color(), m_alpha);
  m_sprite->beginFill(color.get_color(), m_fillAlpha);
  m_sprite->drawCircle(center.x * s, center.y * s, radius * s);
  // The fill ends before the axis line, so that line is a plain stroke and not part of the filled
  // area.
  m_sprite->endFill();
  m_sprite->moveTo(center.x * s, center.y * s);
  // The line shows the rotation and reaches the rim when axis has length 1. Centre (1, 2), radius
  // 0.5, axis (0, 1) and scale 10 give a line from (10, 20) to (10, 25).
  m_sprite->lineTo((center.x + axis.x * radius) * s, (center.y + axis.y * radius) * s);
}

void B2DebugDraw::drawSegment(const B2Vec2& p1, const B2Vec2& p2, const B2Color& color) {
  if (!m_sprite) return;
  const double s = m_drawScale;
  m_sprite->lineStyle(m_lineThickness, color.get_color(), m_alpha);
  m_sprite->moveTo(p1.x * s, p1.y * s);
  m_sprite->lineTo(p2.x * s, p2.y * s);
}

// Draws the two columns of the rotation as lines from the position, the first red and the second
// green. m_xformScale is the length of a unit column in world units and is applied before
// m_drawScale: position (2, 3), col1 (1, 0), m_xformScale 0.5 and m_drawScale 10 give a red line
// from (20, 30) to (25, 30).
void B2DebugDraw::drawTransform(const B2Transform& xf) {
  if (!m_sprite) return;
  const double s = m_drawScale;
  m_sprite->lineStyle(m_lineThickness, 0xff0000, m_alpha);
  m_sprite->moveTo(xf.position.x * s, xf.position.y * s);
  m_sprite->lineTo((xf.position.x + m_xformScale * xf.R.col1.x) * s, (xf.position.y + m_xformScale * xf.R.col1.y) * s);
  m_sprite->lineStyle(m_lineThickness, 0x00ff00, m_alpha);
  // The red line left the pen at its far end, so it goes back to the position before the green
  // one.
  m_sprite->moveTo(xf.position.x * s, xf.position.y * s);
  m_sprite->lineTo((xf.position.x + m_xformScale * xf.R.col2.x) * s, (xf.position.y + m_xformScale * xf.R.col2.y) * s);
}


DD_DEFINE_CLASS(B2DebugDraw, "box2D.dynamics.B2DebugDraw")

namespace {
// The vertices of a polygon by name: a list of vector handles (missing or not a list:
// none), copied so the primitive reads them in one span.
std::vector<B2Vec2> debugDrawVertices(const core::Dynamic& list) {
  std::vector<B2Vec2> out;
  if (auto* items = list.as<core::Array>())
    for (const core::Dynamic& v : items->items()) out.push_back(common::ByName::valueOf<B2Vec2>(v));
  return out;
}
}  // namespace

void B2DebugDraw::registerClass() {
  using common::ByName;
  using A = core::Args;
  using D = core::Dynamic;
  core::ClassBuilder<B2DebugDraw>(staticClass())
      .ctor<>()
      .field("m_drawFlags", &B2DebugDraw::m_drawFlags)
      .field("m_sprite", &B2DebugDraw::m_sprite)
      .field("m_drawScale", &B2DebugDraw::m_drawScale)
      .field("m_lineThickness", &B2DebugDraw::m_lineThickness)
      .field("m_alpha", &B2DebugDraw::m_alpha)
      .field("m_fillAlpha", &B2DebugDraw::m_fillAlpha)
      .field("m_xformScale", &B2DebugDraw::m_xformScale)
      .method("setFlags", &B2DebugDraw::setFlags)
      .method("getFlags", &B2DebugDraw::getFlags)
      .method("appendFlags", &B2DebugDraw::appendFlags)
      .method("clearFlags", &B2DebugDraw::clearFlags)
      .method("setSprite", &B2DebugDraw::setSprite)
      .method("getSprite", &B2DebugDraw::getSprite)
      .method("setDrawScale", &B2DebugDraw::setDrawScale)
      .method("getDrawScale", &B2DebugDraw::getDrawScale)
      .method("setLineThickness", &B2DebugDraw::setLineThickness)
      .method("getLineThickness", &B2DebugDraw::getLineThickness)
      .method("setAlpha", &B2DebugDraw::setAlpha)
      .method("getAlpha", &B2DebugDraw::getAlpha)
      .method("setFillAlpha", &B2DebugDraw::setFillAlpha)
      .method("getFillAlpha", &B2DebugDraw::getFillAlpha)
      .method("setXFormScale", &B2DebugDraw::setXFormScale)
      .method("getXFormScale", &B2DebugDraw::getXFormScale)
      .dynamicMethod("drawPolygon",
                     [](B2DebugDraw& d, A a) {
                       // The span passed on only points into this vector, so the copy has to live
                       // until the call returns. A count larger than the list is cut down by
                       // usable, and an empty list draws nothing.
                       const std::vector<B2Vec2> vertices = debugDrawVertices(core::arg(a, 0));
                       d.drawPolygon(vertices, ByName::integer(a, 1), ByName::value<B2Color>(a, 2));
                       return D();
                     })
      .dynamicMethod("drawSolidPolygon",
                     [](B2DebugDraw& d, A a) {
                       const std::vector<B2Vec2> vertices = debugDrawVertices(core::arg(a, 0));
                       d.drawSolidPolygon(vertices, ByName::integer(a, 1), ByName::value<B2Color>(a, 2));
                       return D();
                     })
      .dynamicMethod("drawSegment",
                     [](B2DebugDraw& d, A a) {
                       d.drawSegment(ByName::value<B2Vec2>(a, 0), ByName::value<B2Vec2>(a, 1),
                                     ByName::value<B2Color>(a, 2));
                       return D();
                     })
      .dynamicMethod("drawCircle",
                     [](B2DebugDraw& d, A a) {
                       d.drawCircle(ByName::value<B2Vec2>(a, 0), ByName::num(a, 1), ByName::value<B2Color>(a, 2));
                       return D();
                     })
      .dynamicMethod("drawSolidCircle",
                     [](B2DebugDraw& d, A a) {
                       d.drawSolidCircle(ByName::value<B2Vec2>(a, 0), ByName::num(a, 1), ByName::value<B2Vec2>(a, 2),
                                         ByName::value<B2Color>(a, 3));
                       return D();
                     })
      .dynamicMethod("drawTransform",
                     [](B2DebugDraw& d, A a) {
                       d.drawTransform(ByName::value<common::math::B2Transform>(a, 0));
                       return D();
                     })
      .staticValue("e_shapeBit", [] { return D(e_shapeBit); })
      .staticValue("e_jointBit", [] { return D(e_jointBit); })
      .staticValue("e_aabbBit", [] { return D(e_aabbBit); })
      .staticValue("e_pairBit", [] { return D(e_pairBit); })
      .staticValue("e_centerOfMassBit", [] { return D(e_centerOfMassBit); })
      .staticValue("e_controllerBit", [] { return D(e_controllerBit); });
}

}  // namespace box2D::dynamics
